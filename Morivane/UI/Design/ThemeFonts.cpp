/*
 * Builds fonts from the interface font's family alone; its size, weight and other settings are not
 * carried over.
 */
#include "UI/Design/ThemeFonts.h"

ThemeFonts::ThemeFonts(QFont interfaceFont, QObject *parent)
    : QObject(parent)
    , m_interface(std::move(interfaceFont))
{
}

QFont ThemeFonts::font(int pixels, int weight) const
{
    QFont f(m_interface.family());
    f.setPixelSize(pixels);
    f.setWeight(QFont::Weight(weight));
    return f;
}
