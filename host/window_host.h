#pragma once
// The interface between the annotation controller and whatever owns the annotation windows: the
// drawing overlay, its toolbox and the webcam bubble.

#include <string>
#include <vector>

namespace tavrel {

/// One display, in the shell's logical coordinates.
struct screenInfo {
  int Index = 0;         ///< position in the display list, from 0
  std::string Name{};    ///< the display's name
  int X = 0;             ///< left edge of the display bounds
  int Y = 0;             ///< top edge of the display bounds
  int Width = 0;         ///< width of the display bounds
  int Height = 0;        ///< height of the display bounds
  bool Primary = false;  ///< the primary display

  /// Field-by-field equality.
  bool operator==(const screenInfo&) const = default;
};

/// Opens, moves and closes the annotation windows. Callers may hold their own lock while calling;
/// implementations never call back into them.
class windowHost {
 public:
  virtual ~windowHost() = default;
  /// Closes the toolbox and the overlay and stops the drawing hotkey; the webcam bubble stays.
  virtual void Close() = 0;
  /// Closes the webcam bubble if one is open.
  virtual void CloseWebcam() = 0;
  /// Hides the system's screen-sharing bar where the platform has one.
  virtual void HideShareBar() = 0;
  /// Moves and resizes the overlay to cover `screen`; the toolbox stays where it is.
  virtual void MoveOverlay(const screenInfo& screen) = 0;
  /// Opens the overlay over `screen`, letting the mouse pass through. Only called when none is
  /// open.
  virtual void OpenOverlay(const screenInfo& screen) = 0;
  /// Opens the toolbox at the top of `screen`, its page in `lang` ("en", "vi" or "ja").
  virtual void OpenToolbox(const screenInfo& screen, const std::string& lang) = 0;
  /// Opens the webcam bubble in the bottom-right corner of `screen`, unless one is open.
  virtual void OpenWebcam(const screenInfo& screen, const std::string& camera,
                          const std::string& lang) = 0;
  /// The current display list, empty when there is none.
  virtual std::vector<screenInfo> Screens() = 0;
  /// Lets the overlay take the mouse and the keyboard (true) or pass the mouse through (false).
  virtual void SetDrawing(bool enabled) = 0;
  /// True when the user (through the window manager) closed the overlay or the toolbox since the
  /// overlay was last opened; the host has then closed the other one as well.
  virtual bool ClosedByUser() = 0;
};

}  // namespace tavrel
