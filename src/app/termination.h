#pragma once

#include <SDL.h>

// The ways the program can be ended other than by its Exit entry: a signal (the terminal
// closed, a log-out, Ctrl+C, kill), the window destroyed by another client, the display
// gone. Each must still run the exit sequence, so nothing of the session is lost.

// SIGHUP, SIGINT, SIGQUIT and SIGTERM only set a flag and wake the event loop, which does
// the rest. Call first, before any thread is started.
void InstallTerminationHandlers();
int TerminationSignal();  // 0 while none came
// Readable once a signal came, for an event loop that waits on descriptors; -1 before
// InstallTerminationHandlers.
int TerminationWakeFd();
// Everything is written: from now on such a signal ends the program with status at once
// (while the write-error dialog waits, say).
void FilesWritten(int status);

// Around a message box, which SDL shows from a process of its own: a signal that ends the
// program closes that process.
void DialogShown(bool shown);

// Watches the window's X display: an X error about the window, or its DestroyNotify,
// means another client destroyed it; a lost connection calls lost, which must not return.
void GuardX11Window(SDL_Window* window, void (*lost)());
// True for the SDL_SYSWMEVENT that says the window was destroyed.
bool IsWindowDestroyed(const SDL_Event& e);
bool X11WindowGone();
bool X11DisplayLost();
