#include "platform/qt/list_models.h"

#include <QApplication>
#include <QStyle>

#include "platform/qt/text.h"
#include "platform/system/directory.h"

namespace pixolo {

namespace {

// The root and every directory between it and `path`, `path` included.
int count_ancestors(const std::string& path)
{
    int count = 1;
    for (std::string at = path; system::parent_directory(at) != at; at = system::parent_directory(at))
        ++count;
    return count;
}

}  // namespace

ItemListModel::ItemListModel(const Control& control, QObject* parent)
    : QAbstractListModel(parent), control_(&control)
{
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !control_ ? 0 : control_->ListCount();
}

// Qt asks for the name of an invalid index too: a list's Ctrl+C copies its current row's
// name, whether or not it has one.
QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return to_qstring(control_->List(index.row()));
}

int ItemListModel::current_row() const { return control_ ? control_->ListIndex() : -1; }

void ItemListModel::reload()
{
    beginResetModel();
    items_changed();
    endResetModel();
}

void ItemListModel::detach()
{
    beginResetModel();
    control_ = nullptr;
    endResetModel();
}

DirectoryListModel::DirectoryListModel(const Control& dir_list, QObject* parent)
    : ItemListModel(dir_list, parent),
      open_folder_(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon)),
      closed_folder_(QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon))
{
    items_changed();
}

void DirectoryListModel::items_changed()
{
    ancestors_ = control_ ? count_ancestors(control_->Path) : 0;
}

QVariant DirectoryListModel::data(const QModelIndex& index, int role) const
{
    const bool ancestor = index.row() < ancestors_;
    switch (role) {
    case Qt::DecorationRole:
        return ancestor ? open_folder_ : closed_folder_;
    case depth_role:
        return ancestor ? index.row() : ancestors_;
    default:
        return ItemListModel::data(index, role);
    }
}

void IndentingDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int step = option->decorationSize.width() / 2 + 2;
    option->rect.adjust(index.data(DirectoryListModel::depth_role).toInt() * step, 0, 0, 0);
}

}  // namespace pixolo
