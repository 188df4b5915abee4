/*
 * Looks after a message box from a second thread while the thread that opened it is blocked. The
 * constructor starts Watch, which polls the X server over its own connection: first for a window
 * with the caption, then for where the focus is. The destructor sets done_, the one thing the two
 * threads share that changes, and waits for the thread to end.
 */
#include "app/dialog_focus.h"

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/termination.h"

namespace {

// Limits the search for the box alone; once it is found, watching goes on until done_ is set.
constexpr auto Patience = std::chrono::seconds(5);
constexpr auto Step = std::chrono::milliseconds(20);

// xcb hands out replies allocated with malloc, which the caller has to free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The 0 asks the server to create the atom if it does not exist yet; a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
      &std::free);
  return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The length 256 counts units of four bytes, so up to 1024 bytes are fetched and compared. The
// type is left open because captions come as STRING or UTF8_STRING.
bool Named(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, const std::string& name) {
  Reply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(
          c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr),
      &std::free);
  if (!r) return false;
  const int n = xcb_get_property_value_length(r.get());
  return static_cast<size_t>(n) == name.size() &&
         std::memcmp(xcb_get_property_value(r.get()), name.data(), name.size()) == 0;
}

bool Viewable(xcb_connection_t* c, xcb_window_t w) {
  Reply<xcb_get_window_attributes_reply_t> r(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &std::free);
  return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The viewable top-level window (or one level below, under a window manager's frame)
// with the caption, or none.
xcb_window_t FindNamed(xcb_connection_t* c, xcb_window_t root, const std::string& caption,
                       xcb_atom_t netName, int depth) {
  Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr),
                                     &std::free);
  if (!tree) return XCB_WINDOW_NONE;
  const xcb_window_t* kids = xcb_query_tree_children(tree.get());
  const int n = xcb_query_tree_children_length(tree.get());
  // The server lists children from bottom to top, hence the walk from the end.
  for (int i = n - 1; i >= 0; --i) {  // topmost first
    const xcb_window_t w = kids[i];
    if ((Named(c, w, XCB_ATOM_WM_NAME, caption) || Named(c, w, netName, caption)) &&
        Viewable(c, w)) {
      return w;
    }
    // Watch passes depth 1: the root's children are examined, then theirs, and no deeper.
    if (depth > 0) {
      const xcb_window_t inner = FindNamed(c, w, caption, netName, depth - 1);
      if (inner != XCB_WINDOW_NONE) return inner;
    }
  }
  return XCB_WINDOW_NONE;
}

// Without a window manager SDL places a box by its parent's position counted twice, which
// can put it partly off the screen: moved back onto it, as a window manager would.
void KeepOnScreen(xcb_connection_t* c, xcb_window_t box, const xcb_screen_t& screen) {
  Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, box), nullptr),
                                    &std::free);
  if (!g || g->root == XCB_WINDOW_NONE) return;
  Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, box), nullptr),
                                     &std::free);
  if (!tree || tree->parent != screen.root) return;  // framed: the window manager's to place
  // The position is that of the outer corner, so the border counts on both sides.
  const int width = g->width + 2 * g->border_width, height = g->height + 2 * g->border_width;
  // The outer max wins, so a box wider than the screen starts at 0 and keeps its left edge
  // visible. A box 402 wide at x = 900 on a screen of 1024 moves to 622.
  const int x = std::max(0, std::min<int>(g->x, screen.width_in_pixels - width));
  const int y = std::max(0, std::min<int>(g->y, screen.height_in_pixels - height));
  if (x == g->x && y == g->y) return;
  const std::uint32_t at[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
  xcb_configure_window(c, box, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
  xcb_flush(c);
}

}  // namespace

DialogWatch::DialogWatch(std::string caption, unsigned long owner)
    : caption_(std::move(caption)), owner_(owner) {
  // Comes before the thread starts, and its counterpart after the join, so the thread's whole life
  // lies between the two calls.
  DialogShown(true);
  thread_ = std::thread([this] { Watch(); });
}

DialogWatch::~DialogWatch() {
  // Must precede the join, which would otherwise wait on a loop that has no reason to stop. The
  // loop notices after at most one Step and the requests in progress.
  done_ = true;
  thread_.join();
  DialogShown(false);
}

void DialogWatch::Watch() {
  // A connection of its own (xcb keeps no process-wide state, unlike Xlib), used only until
  // the box has the focus.
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  // xcb_connect returns an object even on failure, and that too has to be released with
  // xcb_disconnect. The box then simply goes unwatched.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber && it.rem > 0; ++i)
    xcb_screen_next(&it);
  const xcb_window_t root = it.data->root;
  const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  xcb_window_t box = XCB_WINDOW_NONE;
  while (!done_ && !xcb_connection_has_error(c)) {
    if (box == XCB_WINDOW_NONE) {
      if (std::chrono::steady_clock::now() > deadline) break;
      box = FindNamed(c, root, caption_, netName, 1);
      if (box != XCB_WINDOW_NONE) KeepOnScreen(c, box, *it.data);
    }
    // Asked again at each step, as the focus can go astray after it has been set once.
    if (box != XCB_WINDOW_NONE) {
      Reply<xcb_get_input_focus_reply_t> f(
          xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
      // Focus on some other window is left alone. With an owner of 0 the first test is the same as
      // the one for XCB_WINDOW_NONE.
      const bool astray = f && (f->focus == owner_ || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
                                f->focus == XCB_WINDOW_NONE);
      // The server answers a focus request for a window that is not viewable with an error.
      if (astray && Viewable(c, box)) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, box, XCB_CURRENT_TIME);
        xcb_flush(c);
      }
    }
    std::this_thread::sleep_for(Step);
  }
  xcb_disconnect(c);
}
