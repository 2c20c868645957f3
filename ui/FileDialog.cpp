#include "FileDialog.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QTreeView>

namespace ui {

namespace {

// "512 B", "1,5 kB", "888 kB": a decimal place only where the number is small.
QString sizeText(const QLocale &czech, qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    double value = double(bytes);
    while (value >= 1024.0)
        value /= 1024.0;
    return czech.formattedDataSize(bytes, value < 10.0 ? 1 : 0, QLocale::DataSizeTraditionalFormat);
}

// The file list's columns as a Czech user reads them: name, size, type, date of change.
class CzechFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const names[] = {"Název", "Velikost", "Typ", "Změněno"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(names[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
        switch (index.column()) {
        case 1:
            if (info.isDir())
                return QString();
            return sizeText(czech, info.size());
        case 2:
            if (info.isDir())
                return QStringLiteral("Složka");
            return info.suffix().isEmpty() ? QStringLiteral("Soubor")
                                           : QStringLiteral("Soubor %1").arg(info.suffix().toUpper());
        case 3:
            return czech.toString(info.lastModified(), QStringLiteral("d.M.yyyy H:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

} // namespace

QFileDialog *makeFileDialog(QWidget *parent, const QString &title, const QString &directory,
                            const QString &filter, QFileDialog::AcceptMode mode)
{
    auto *dialog = new QFileDialog(parent, title, directory, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setViewMode(QFileDialog::Detail);
    // A name typed without an extension takes the filter's, as the user's other programs do:
    // "struktura" is saved as "struktura.txt".
    if (mode == QFileDialog::AcceptSave) {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        if (const QRegularExpressionMatch m = pattern.match(filter); m.hasMatch())
            dialog->setDefaultSuffix(m.captured(1));
    }
    dialog->setProxyModel(new CzechFileColumns(dialog));
    dialog->resize(820, 480);
    if (auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < 4; ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    return dialog;
}

} // namespace ui
