#pragma once

#include <QWidget>

// A widget of a class compiled with -fno-rtti.
QWidget *makeWidgetWithoutTypeInfo(QWidget *parent = nullptr);
