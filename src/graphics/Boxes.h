#pragma once

#include <string_view>
#include <vector>

class DBufferGraphics;
class QVImage;

// The standard decorations of the hand-drawn screens.

/// A frame between two corners, with its title set into the top line.
void drawGroupbox(DBufferGraphics* graphics, std::string_view title, int x0, int y0, int x1, int y1, bool whiteTitle);
void drawGroupboxWithoutBottomLine(DBufferGraphics* graphics, std::string_view title, int x0, int y0, int x1, int y1);

// Bars of 8-pixel tiles: `value` in fillImage, then `extra` in restImage.

/// On tiles of backImage, or in a frame without one. The label is "sum/maximum", white for a negative colour.
void drawColorBar(DBufferGraphics* graphics, const QVImage* fillImage, const QVImage* restImage, int value, int maximum,
                  int extra, int x, int y, int width, int height, bool showText, const QVImage* backImage, int r, int g,
                  int b);
/// Scaled to hold the sum, which is written in the middle.
void drawColorBar(DBufferGraphics* graphics, const QVImage* fillImage, const QVImage* restImage, int value, int maximum,
                  int extra, int x, int y, int width, int height);
/// Scaled to hold the sum, and framed. The label may be null.
void drawColorBar(DBufferGraphics* graphics, const QVImage* fillImage, const QVImage* restImage, int value, int maximum,
                  int extra, int x, int y, int width, int height, const char* label);

/// Wraps the text, which may be null; black for a negative colour. Its lines are `staticBoxLines`, one font width
/// apart.
void drawStaticBox(DBufferGraphics* graphics, const char* text, int x, int y, int w, int h, bool framed, int r, int g,
                   int b);
/// The lines that `drawStaticBox` draws of the text in a box `w` wide, for a font of nominal width `cell`: a box
/// that lays out its text measures it by these.
std::vector<std::string_view> staticBoxLines(std::string_view text, int w, int cell);
/// One character to a line; a maxLines of 0 is no limit.
void drawStaticBox_vertical(DBufferGraphics* graphics, const char* text, int x, int y, int w, int h, bool framed,
                            int maxLines);
