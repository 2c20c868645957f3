/*
 * Builds Qt's own file dialog with Czech column texts, a side bar of places and a size that fits
 * the screen. makeFileDialog() creates the dialog, turns the desktop's native one off and sets the
 * mode, then hands it to prepareFileDialog(), which puts a proxy over the file model and adjusts
 * the list and the side bar. The native dialog must be off before that step, since the widgets
 * looked up there belong to Qt's own dialog. The side bar's places come from sidePlaces(), which
 * looks in the folders named by mediaRoots().
 */
#include "FileDialog.h"

#include "store/Paths.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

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
    // The loop above only chooses the decimals; formattedDataSize() scales the bytes itself. 1536
    // bytes come to 1.5 and get one decimal, 909312 come to 888 and get none.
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
        // Only the shown text of the size, type and date columns is replaced; names, icons and
        // other roles come from the file model unchanged.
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

QStringList mediaRoots()
{
    QString user;
    // The name is looked up by user id; USER is asked only when that gives none. With no name at
    // all, /mnt is the one root left.
    if (const passwd *entry = ::getpwuid(::getuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    QStringList roots;
    if (!user.isEmpty())
        roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    roots << QStringLiteral("/mnt");
    return roots;
}

QList<QUrl> sidePlaces(const QString &programDir, const QString &home, const QStringList &mediaRoots)
{
    QList<QUrl> places;
    const auto add = [&places](const QString &path) {
        // The cleaned path makes /data/ and /data the same URL, so a folder that is both program
        // directory and home is listed once.
        const QUrl url = QUrl::fromLocalFile(QDir::cleanPath(path));
        if (QFileInfo(path).isDir() && !places.contains(url))
            places.append(url);
    };
    add(programDir);
    add(home);
    for (const QString &root : mediaRoots) {
        // A root that does not exist lists no folders and so adds nothing.
        const QDir dir(root);
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
            add(dir.filePath(name));
    }
    places.append(QUrl(QStringLiteral("file:"))); // the computer, from its root folder down
    return places;
}

QList<QUrl> sidePlaces()
{
    return sidePlaces(store::paths::programDir(), QDir::homePath(), mediaRoots());
}

void prepareFileDialog(QFileDialog *dialog)
{
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setSidebarUrls(sidePlaces());
    dialog->setProxyModel(new CzechFileColumns(dialog));
    // As large as its list needs, but within the screen (a small screen, or a large scale).
    QSize size(820, 480);
    const QWidget *parent = dialog->parentWidget();
    // With 800 by 600 available the limit is 720 by 540, so the size becomes 720 by 480. With no
    // screen known it stays as set.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog->resize(size);
    // Qt keeps the list's columns and the side bar's width from the user's last file dialog:
    // every column is shown again, and the side bar is as wide as its places' names.
    if (auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        // The spare width is to go to the name, not to the date in the last column.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 0; c < 4; ++c) {
            view->setColumnHidden(c, false);
            if (c > 0)
                header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
    // These are object names Qt gives the parts of its dialog; where one is not found, the
    // adjustment is skipped.
    auto *splitter = dialog->findChild<QSplitter *>(QStringLiteral("splitter"));
    auto *sidebar = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
    if (splitter && sidebar && splitter->count() == 2) {
        int wanted = 0;
        for (int r = 0; r < sidebar->model()->rowCount(); ++r)
            wanted = std::max(wanted, sidebar->sizeHintForIndex(sidebar->model()->index(r, 0)).width());
        wanted += 2 * sidebar->frameWidth() + sidebar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // In a dialog 820 wide the side bar gets 120 to 273, so names needing 400 get 273 and
        // leave 547 for the list. The limit is taken from the dialog's width, so the resize has to
        // come first.
        const int width = std::clamp(wanted, 120, dialog->width() / 3);
        splitter->setSizes({width, std::max(1, dialog->width() - width)});
    }
}

QFileDialog *makeFileDialog(QWidget *parent, const QString &title, const QString &directory,
                            const QString &filter, QFileDialog::AcceptMode mode)
{
    auto *dialog = new QFileDialog(parent, title, directory, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // A name typed without an extension takes the filter's, as the user's other programs do:
    // "struktura" is saved as "struktura.txt".
    if (mode == QFileDialog::AcceptSave) {
        // The first pattern with an extension counts: "Text (*.txt *.csv)" gives txt, while "*.*"
        // does not match and sets no suffix.
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        if (const QRegularExpressionMatch m = pattern.match(filter); m.hasMatch())
            dialog->setDefaultSuffix(m.captured(1));
    }
    prepareFileDialog(dialog);
    return dialog;
}

} // namespace ui
