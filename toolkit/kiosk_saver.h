#pragma once
// The desktop's screen saver on the session bus, held off while the desktop
// lock holds. Without a session bus, or without a screen saver on it, nothing
// is held and nothing fails.
#include <optional>

namespace kiosk_saver {

// Asks the screen saver to stay off; the cookie that lets it go again, none
// when no screen saver answered.
std::optional<unsigned> Inhibit();
void Allow(unsigned cookie);

}  // namespace kiosk_saver
