#pragma once
// The items of list controls as Qt item models. They read the control's own list of names
// in place: a file list of a million names costs no copy and no widget per name.

#include <QAbstractListModel>
#include <QIcon>
#include <QStyledItemDelegate>

#include "platform/ui/control.h"

namespace pixolo {

class ItemListModel : public QAbstractListModel {
public:
    ItemListModel(const Control& control, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The row the list shows as chosen, -1 for none.
    virtual int current_row() const;
    // The control's items changed: views read them all again.
    void reload();
    // The control is going away before Qt deletes the views: from now on the list is empty.
    void detach();

protected:
    virtual void items_changed() {}
    const Control* control_;
};

// The path from the root down, each directory one level deeper than its parent, then the
// subdirectories of the last one, one level deeper still.
class DirectoryListModel : public ItemListModel {
public:
    static constexpr int depth_role = Qt::UserRole;

    DirectoryListModel(const Control& dir_list, QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;
    // The list's own directory, the last of the path.
    int current_row() const override { return ancestors_ - 1; }

private:
    void items_changed() override;

    int ancestors_ = 0;
    QIcon open_folder_, closed_folder_;
};

// Indents each row by its depth, as a directory list draws the path it stands on.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace pixolo
