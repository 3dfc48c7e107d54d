#pragma once
// `meridian-dev view TEMPLATE [--clip NAME] [--level N] --out F.png`: a contact sheet of a template seen from
// several angles, or of frames of a clip played on it side on, drawn by the game's own renderer in the game's
// light at a quality level.

#include <string>

namespace DevTool {

struct ViewOptions {
    std::string Subject;
    std::string Out;
    std::string Clip;   ///< when set, frames of this clip (assets/clips/...) side on instead of angles
    int CellSize = 512; ///< pixels per view
    int Level = 6;      ///< quality level, 6 (low) to 9 (ultra)
};

/// Returns the process exit status.
int RunView(const ViewOptions& options);

} // namespace DevTool
