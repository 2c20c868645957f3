#pragma once

#include <QString>

class QWidget;

namespace ui {

// How the program's controls present themselves to assistive technology (a screen reader reads
// them through the accessibility tree): menu panels are buttons that can be pressed, drop-downs
// are named by their captions and not by the value they show, and the controls laid over a
// drop-down (the identifier of row 8, the tree picker's "...") are in the tree as its children.
// Installed once at start, before the first window.
void installAccessibility();

// A caption as it is read: letters spaced out for show ("T I S K", "&Z A V Ř Í T") are the word
// they spell ("Tisk", "Zavřít"); the accelerator's "&" is dropped; other words stay as written.
QString spokenText(const QString &caption);

// Controls of one window whose names repeat in different frames take their frame's name after
// their own: "56. Výhřevnost (kJ/kg, kJ/m3), Měsíční údaje" and "…, Roční údaje". Frames of the
// same title are counted ("…, Vedlejší odlučovaná látka 2"), untitled ones by their number alone
// ("61. Kód suroviny, odpadu 2"), and so are rows of one frame ("47. Kód m.j. kapacity 2").
// Controls of one row (a code and its drop-down) keep one name. Run again after a caption
// changed, it tells apart what repeats now.
void nameRepeatedControls(QWidget *window);

} // namespace ui
