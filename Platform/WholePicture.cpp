#include "Platform/WholePicture.h"

#include "Platform/JpegData.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

namespace Platform::WholePicture {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DesktopPictures", text);
}

QImage refuse(QString *problem, const QString &why)
{
    if (problem)
        *problem = why;
    return {};
}

QImage decode(QImageReader &reader, const Scaling &scaling, QString *problem)
{
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (scaling) {
        const QSize wanted = scaling(stored);
        if (wanted.isValid() && !wanted.isEmpty() && wanted != stored)
            reader.setScaledSize(wanted);
    }
    QImage image = reader.read();
    if (image.isNull())
        return refuse(problem, tr("image illisible (%1)").arg(reader.errorString()));
    return image;
}

} // namespace

std::optional<QString> sizeProblem(QSize stored)
{
    if (!stored.isValid() || qint64(stored.width()) * stored.height() <= pixelLimit)
        return std::nullopt;
    return tr("image trop grande (%1 × %2 pixels, %3 mégapixels au plus)")
        .arg(stored.width())
        .arg(stored.height())
        .arg(pixelLimit / 1'000'000);
}

QImage read(const QString &path, const Scaling &scaling, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(problem, file.exists() ? tr("fichier illisible") : tr("fichier introuvable"));
    {
        // the bound first, from the header alone, before the file is read
        QImageReader header(&file);
        if (const auto tooLarge = sizeProblem(header.size()))
            return refuse(problem, *tooLarge);
    }
    // Then everything is judged and decoded from one reading of the bytes: a
    // file another program rewrites meanwhile cannot pass with other bytes
    // than those decoded. Read, not mapped: a file shortened while mapped
    // ends the reads with SIGBUS.
    if (!file.seek(0))
        return refuse(problem, tr("fichier illisible"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refuse(problem, tr("fichier illisible"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize stored = reader.size();
    // a picture whose header does not tell its size cannot be bounded
    if (!stored.isValid())
        return refuse(problem, tr("image illisible (%1)").arg(reader.errorString()));
    if (const auto tooLarge = sizeProblem(stored))
        return refuse(problem, *tooLarge);
    const QByteArray format = reader.format();
    if ((format == "jpeg" || format == "jpg") && !JpegData::isComplete(bytes))
        return refuse(problem, tr("image incomplète (le fichier s'arrête avant la fin de l'image)"));
    return decode(reader, scaling, problem);
}

} // namespace Platform::WholePicture
