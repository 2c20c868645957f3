#include "Accessibility.h"

#include "DBComboBox.h"
#include "DBLookupComboBox.h"
#include "FormRows.h"
#include "MenuPanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

namespace ui {

namespace {

// A menu panel is a button: pressed by the screen reader as by a click, named by its caption as
// read, its lines of text being that name and no children of their own.
class MenuPanelAccessible : public QAccessibleWidget
{
public:
    explicit MenuPanelAccessible(MenuPanel *panel)
        : QAccessibleWidget(panel, QAccessible::Button)
    {
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // After the reader's call has returned, as a button's press: the panel opens a modal
        // window, and the reader would wait for its answer until that window closed.
        if (action == pressAction())
            QMetaObject::invokeMethod(static_cast<MenuPanel *>(widget()), &MenuPanel::click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
};

// A drop-down that a screen reader finds by its caption: Qt names a drop-down by its current
// value on Linux, which says nothing of what the drop-down is for. The value stays its value;
// the controls laid over it are its children before the list of its popup.
class ComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit ComboBoxAccessible(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return box()->accessibleName().isEmpty() ? box()->currentText() : box()->accessibleName();
        case QAccessible::Value:
            return box()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.hasPopup = true;
        const QAbstractItemView *view = popupView();
        s.expanded = view && view->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    int childCount() const override { return QAccessibleWidget::childCount() + (popupView() ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        QAbstractItemView *view = popupView();
        return index == own && view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        QAbstractItemView *view = popupView();
        if (child && view && child->object() == view)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            const QAbstractItemView *view = popupView();
            if (view && view->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The popup's list once the box has made it: asking the box for its view would make one.
    QAbstractItemView *popupView() const
    {
        for (QObject *child : box()->children()) {
            auto *container = qobject_cast<QWidget *>(child);
            if (container && container->isWindow()) {
                if (auto *view = container->findChild<QAbstractItemView *>())
                    return view;
            }
        }
        return nullptr;
    }
};

QAccessibleInterface *factory(const QString &key, QObject *object)
{
    if (key == QLatin1String(MenuPanel::staticMetaObject.className()))
        return new MenuPanelAccessible(static_cast<MenuPanel *>(object));
    if (key == QLatin1String(DBLookupComboBox::staticMetaObject.className())
        || key == QLatin1String(DBComboBox::staticMetaObject.className()))
        return new ComboBoxAccessible(static_cast<QComboBox *>(object));
    return nullptr;
}

bool takesInput(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QAbstractItemView *>(w);
}

QGroupBox *frameOf(const QWidget *w, const QWidget *window)
{
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (auto *frame = qobject_cast<QGroupBox *>(p))
            return frame;
    }
    return nullptr;
}

QString frameTitle(const QGroupBox *frame)
{
    QString title = frame->title().simplified();
    if (title.endsWith(u':'))
        title.chop(1);
    return title.trimmed();
}

} // namespace

void installAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

QString spokenText(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i; // "&&" is a "&", "&Z" a Z
        text += caption.at(i);
    }
    QStringList words;
    QString letters;
    const auto endLetters = [&] {
        if (letters.size() > 1)
            words.append(letters.left(1).toUpper() + letters.mid(1).toLower());
        else if (!letters.isEmpty())
            words.append(letters);
        letters.clear();
    };
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word.size() == 1 && word.at(0).isLetter()) {
            letters += word;
            continue;
        }
        endLetters();
        words.append(word);
    }
    endLetters();
    return words.join(u' ');
}

void nameRepeatedControls(QWidget *window)
{
    // The rows of the window's controls: a caption and what stands after it.
    QHash<const QWidget *, const QObject *> rowOf;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        for (const QWidget *w : FormRows::rowControls(label))
            rowOf.insert(w, label);
    }
    QMap<QString, QList<QWidget *>> byName;
    QList<QString> order;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !takesInput(w) || w->accessibleName().isEmpty())
            continue;
        if (!byName.contains(w->accessibleName()))
            order.append(w->accessibleName());
        byName[w->accessibleName()].append(w);
    }
    for (const QString &name : std::as_const(order)) {
        const QList<QWidget *> &controls = byName[name];
        // The rows sharing the name, in screen order, and the frames they stand in.
        QList<const QObject *> rows;
        QHash<const QObject *, QGroupBox *> frameOfRow;
        for (const QWidget *w : controls) {
            const QObject *row = rowOf.value(w, w);
            if (!rows.contains(row)) {
                rows.append(row);
                frameOfRow.insert(row, frameOf(w, window));
            }
        }
        if (rows.size() < 2)
            continue; // a code and its drop-down
        QList<QGroupBox *> frames;
        for (const QObject *row : std::as_const(rows)) {
            if (!frames.contains(frameOfRow.value(row)))
                frames.append(frameOfRow.value(row));
        }
        // Frames tell the rows apart by their titles (counted where titles repeat, an untitled
        // frame by its number); rows within one frame, or outside any, are counted.
        QHash<QGroupBox *, QString> frameSuffix;
        if (frames.size() > 1) {
            QMap<QString, QList<QGroupBox *>> byTitle;
            for (QGroupBox *frame : std::as_const(frames)) {
                if (frame)
                    byTitle[frameTitle(frame)].append(frame);
            }
            for (auto it = byTitle.cbegin(); it != byTitle.cend(); ++it) {
                for (qsizetype k = 0; k < it.value().size(); ++k) {
                    const QString number = QString::number(k + 1);
                    frameSuffix.insert(it.value().at(k),
                                       it.key().isEmpty() ? u' ' + number
                                                          : QStringLiteral(", ") + it.key()
                                                                + (it.value().size() > 1 ? u' ' + number : QString()));
                }
            }
        }
        QHash<const QObject *, QString> rowSuffix;
        for (QGroupBox *frame : std::as_const(frames)) {
            QList<const QObject *> inFrame;
            for (const QObject *row : std::as_const(rows)) {
                if (frameOfRow.value(row) == frame)
                    inFrame.append(row);
            }
            for (qsizetype k = 0; k < inFrame.size(); ++k)
                rowSuffix.insert(inFrame.at(k), frameSuffix.value(frame)
                                                    + (inFrame.size() > 1 ? u' ' + QString::number(k + 1) : QString()));
        }
        for (QWidget *w : controls)
            w->setAccessibleName(name + rowSuffix.value(rowOf.value(w, w)));
    }
}

} // namespace ui
