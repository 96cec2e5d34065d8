/*
 * Creates autoreleased table cells, or null when allocation or init fails, and adds the index to a
 * cell's dump after the node's own properties.
 */
#include "engine/TableViewCell.h"

#include <new>

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new (std::nothrow) TableViewCell();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

void TableViewCell::dumpProperties(std::string& out, const DumpOptions& options) const {
    Node::dumpProperties(out, options);
    out += " idx=" + std::to_string(idx_);
}

}  // namespace engine
