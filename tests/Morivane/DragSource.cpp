// morivane-test-drag-source --at X,Y FILE…
//
// What a file manager is to the end-to-end tests: a small window at X,Y
// that, once the pointer is pressed on it, drags FILE… with XDND, and then
// says on its standard output how the drop ended ("dépôt : copie" when the
// target took the files, "dépôt : refusé" when none did).

#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>

#include <cstdio>

namespace {

class Source : public QRasterWindow
{
public:
    explicit Source(QList<QUrl> urls)
        : m_urls(std::move(urls))
    {
        setTitle(QStringLiteral("morivane-drag-source"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), QColor(0x3A, 0x7D, 0x44));
    }
    void exposeEvent(QExposeEvent *event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !m_told) {
            m_told = true;
            std::printf("source prête\n");
            std::fflush(stdout);
        }
    }
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setUrls(m_urls);
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);
        std::printf("dépôt : %s\n", action == Qt::CopyAction ? "copie" : action == Qt::IgnoreAction ? "refusé" : "autre");
        std::fflush(stdout);
    }

private:
    QList<QUrl> m_urls;
    bool m_told = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QPoint at(0, 0);
    if (args.size() >= 2 && args.first() == QStringLiteral("--at")) {
        const auto parts = args.at(1).split(QLatin1Char(','));
        if (parts.size() == 2)
            at = QPoint(parts.at(0).toInt(), parts.at(1).toInt());
        args = args.mid(2);
    }
    QList<QUrl> urls;
    for (const auto &file : std::as_const(args))
        urls.append(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    if (urls.isEmpty()) {
        std::fprintf(stderr, "usage: morivane-test-drag-source --at X,Y FILE…\n");
        return 2;
    }
    Source source(urls);
    source.setGeometry(QRect(at, QSize(160, 120)));
    source.show();
    return app.exec();
}
