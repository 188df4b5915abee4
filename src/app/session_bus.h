#pragma once

// Whether libdbus would find a session bus: an address in DBUS_SESSION_BUS_ADDRESS, or the
// socket $XDG_RUNTIME_DIR/bus that a systemd session makes.
bool SessionBusKnown(const char* address, const char* runtimeDir);
