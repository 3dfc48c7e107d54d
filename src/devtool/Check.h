#pragma once

namespace DevTool {
/// `meridian-dev check`: 0 when every asset loads cleanly, 1 otherwise.
int RunCheck();
} // namespace DevTool
