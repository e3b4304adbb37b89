#pragma once
// Fonts and pictures shared by the windows.

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QRect>
#include <QString>

#include <string_view>

namespace tav {

// Lets the requested Windows font names fall back to their metric twins of fonts-liberation.
void InstallFontSubstitutes();

// "MS Sans Serif", 11 pixels high: the windows, labels and buttons.
QFont WindowFont();
// "Courier New" at the given pixel height: fields, grids and the report pane.
QFont FixedFont(int pixelHeight);

enum class ButtonPicture { Exit, Edit, Calculate, Help };

// A small picture drawn for a button. Exit and Edit carry their own picture for the disabled
// state; the others use the one Qt derives.
QIcon ButtonIcon(ButtonPicture picture);

// The core's UTF-8 text as a QString.
QString Utf8(std::string_view text);

// A label at its design place; it grows rather than cut its caption where the substitute font
// runs wider than the design.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect box);

// Moves a top-level window so that its frame is centred on the primary screen's free area.
void CentreOnScreen(QWidget& window);

// The program's icon (a furnace flame over a drop of liquid sulfur), in several sizes.
QIcon ProgramIcon();

}  // namespace tav
