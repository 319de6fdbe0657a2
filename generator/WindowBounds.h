#pragma once

#include "Settings.h"

class QWidget;

// The main form's place, size and state as the class library's form has them: Left, Top,
// Width and Height are its outer bounds, frame included, in screen pixels.
WindowPlacement FormPlacement(const QWidget& form);

// Each sets one value and keeps the others. The outer size is at least the form's minimum
// size and at most what the screens hold together plus the frame; places are kept within
// +-16777215.
void SetFormLeft(QWidget& form, int left);
void SetFormTop(QWidget& form, int top);
void SetFormWidth(QWidget& form, int width);
void SetFormHeight(QWidget& form, int height);
void SetFormState(QWidget& form, TWindowState state);
