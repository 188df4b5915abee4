#pragma once

#include <atomic>
#include <string>
#include <thread>

// While a message box is up: keeps the keyboard focus on it whenever it would otherwise be
// on the window it blocks or nowhere (without a window manager nobody else gives it the
// focus, so Return and Escape would never reach it); and lets a signal that ends the
// program close it. The focus is never taken from another program.
class DialogWatch {
 public:
  // owner: the X window the box belongs to (0 for none); it cannot take keys meanwhile.
  DialogWatch(std::string caption, unsigned long owner);
  ~DialogWatch();
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;

 private:
  void Watch();

  std::string caption_;
  unsigned long owner_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};
