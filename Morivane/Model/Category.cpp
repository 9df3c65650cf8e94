/*
 * Holds the fixed table of scene categories and looks one up by identifier. The user's own
 * category is built apart from the table, so neither all() nor named() yields it.
 */
#include "Model/Category.h"

#include "Model/Texts.h"

const QList<Category> &Category::all()
{
    // Titles are translated during this one initialisation, so a later language change leaves them
    // as they are; mine() translates again at each call.
    static const QList<Category> categories = {
        {QStringLiteral("japon"), Texts::tr("Japon")},
        {QStringLiteral("montagnes"), Texts::tr("Montagnes")},
        {QStringLiteral("villes"), Texts::tr("Villes, nuit & pluie")},
        {QStringLiteral("cotes"), Texts::tr("Côtes & océan")},
        {QStringLiteral("forets"), Texts::tr("Forêts")},
        {QStringLiteral("ciel"), Texts::tr("Ciel nocturne & aurores")},
        {QStringLiteral("espace"), Texts::tr("Espace")},
        {QStringLiteral("deserts"), Texts::tr("Déserts & glaces")},
        {QStringLiteral("cosy"), Texts::tr("Cosy")},
        {QStringLiteral("abstrait"), Texts::tr("Abstrait")},
        {QStringLiteral("anime"), Texts::tr("Anime & lofi")},
    };
    return categories;
}

std::optional<Category> Category::named(QStringView id)
{
    // Case-sensitive; an unknown or empty identifier gives nothing.
    for (const auto &category : all()) {
        if (category.id == id)
            return category;
    }
    return std::nullopt;
}

Category Category::mine()
{
    return {QStringLiteral("mes-fonds"), Texts::tr("Mes fonds")};
}
