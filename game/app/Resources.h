// The game program's string resources.
#pragma once

/// Registers the program's string resources with the platform.
void RegisterGameResources();
