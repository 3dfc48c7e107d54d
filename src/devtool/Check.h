#pragma once

namespace DevTool {
/// `meridian-dev check`: 0 when every asset loads cleanly, 1 otherwise.
int RunCheck();
/// `meridian-dev quests`: writes the quest list built from the story; 1 when the story has faults.
int RunQuests();
} // namespace DevTool
