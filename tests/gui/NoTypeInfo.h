#pragma once

#include <QWidget>

// A widget of a class compiled with -fno-rtti, which takes the focus.  Code
// checked for undefined behaviour may not call its members itself: a call
// through an object without type information is what the check reports.
QWidget *makeWidgetWithoutTypeInfo(QWidget *parent = nullptr);
void focusWidgetWithoutTypeInfo(QWidget *widget);
