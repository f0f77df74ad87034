#include "NoTypeInfo.h"

// Built without C++ type information, as parts of the web engine are: its
// vtable has no type to cast by.
namespace {
class ObjectWithoutTypeInfo : public QWidget
{
public:
    using QWidget::QWidget;
    ~ObjectWithoutTypeInfo() override;
};
ObjectWithoutTypeInfo::~ObjectWithoutTypeInfo() = default;
} // namespace

QWidget *makeWidgetWithoutTypeInfo(QWidget *parent)
{
    auto *w = new ObjectWithoutTypeInfo(parent);
    w->setFocusPolicy(Qt::StrongFocus);
    return w;
}

void focusWidgetWithoutTypeInfo(QWidget *widget)
{
    widget->setFocus();
}
