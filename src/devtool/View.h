#pragma once
// `meridian-dev view TEMPLATE --out F.png`: a contact sheet of a template seen from several angles, drawn by
// the game's own renderer in the light of the game's sky.

#include <string>

namespace DevTool {

struct ViewOptions {
    std::string Subject;
    std::string Out;
    int CellSize = 512; ///< pixels per view
};

/// Returns the process exit status.
int RunView(const ViewOptions& options);

} // namespace DevTool
