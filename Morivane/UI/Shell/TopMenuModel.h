#pragma once

#include "UI/Shell/GalleryState.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QScreen;

// The rules of the gallery's top menu: its items and which one is chosen,
// the inline search field (opening, typing, Escape, losing focus, the
// router's focus request), and the "Mes écrans" tab that shows while more
// than one display is connected. Writes only the gallery state it is given.
class TopMenuModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GalleryState *gallery READ gallery WRITE setGallery NOTIFY galleryChanged)
    // One map per item, left to right: "kind" ("tab", "divider", "search",
    // "icon"), "id", "title", "symbol", "chosen", "shortcut".
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    // The items' ids, left to right; changes only when a tab comes or goes.
    Q_PROPERTY(QStringList ids READ ids NOTIFY idsChanged)
    // Moves on whenever any item's title or chosen state may have changed.
    Q_PROPERTY(int revision READ revision NOTIFY itemsChanged)
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchOpenChanged)
    Q_PROPERTY(bool multiScreen READ multiScreen NOTIFY itemsChanged)

public:
    explicit TopMenuModel(QObject *parent = nullptr);

    GalleryState *gallery() const { return m_gallery; }
    void setGallery(GalleryState *gallery);
    QVariantList items() const;
    QStringList ids() const;
    // One item by id, as in `items`.
    Q_INVOKABLE QVariantMap entry(const QString &id) const;
    int revision() const { return m_revision; }
    bool searchOpen() const { return m_searchOpen; }
    bool multiScreen() const { return m_multiScreen; }
    // Follows the connected displays; a test sets the count itself.
    void setScreenCount(int count);

    // A tab or icon was pressed, by its id ("home", "browse", "ambiance",
    // "mine", "schedule", "screens", "search", "settings", "menu").
    Q_INVOKABLE void pick(const QString &id);
    // The magnifier: opens the field (no onPick).
    Q_INVOKABLE void openSearch();
    // The field's text changed.
    Q_INVOKABLE void edit(const QString &text);
    // Escape in the field, or its clear button.
    Q_INVOKABLE void clearSearch();
    // The field lost the keyboard focus.
    Q_INVOKABLE void searchFocusLost();

Q_SIGNALS:
    void galleryChanged();
    void itemsChanged();
    void idsChanged();
    void searchOpenChanged();
    // The field should take the keyboard focus (once it exists).
    void focusSearchField();
    // The application menu was asked for.
    void menuRequested();

private:
    void setSearchOpen(bool open);
    void focusRequestChanged();
    void countScreens();
    void setMultiScreen(bool multi);
    void bump();

    QPointer<GalleryState> m_gallery;
    bool m_searchOpen = false;
    bool m_multiScreen = false;
    bool m_screensFollowed = true;
    int m_revision = 0;
};
