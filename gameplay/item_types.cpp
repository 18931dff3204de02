/*
 * Pairs each value of the two item enums with its name as text. Each table is built on the first
 * call, and later calls return a reference to that same table.
 */
#include "gameplay/item_types.h"

const std::vector<std::pair<std::string, ItemType>>& ItemTypeNames() {
    static const std::vector<std::pair<std::string, ItemType>> names = {
        {"notDefine", ItemType::notDefine},
        {"teeth", ItemType::teeth},
        {"puzzleTeeth", ItemType::puzzleTeeth}};
    return names;
}

const std::vector<std::pair<std::string, ItemWorking>>& ItemWorkingNames() {
    static const std::vector<std::pair<std::string, ItemWorking>> names = {
        {"notDefine", ItemWorking::notDefine},
        {"teethCOll", ItemWorking::teethCOll},
        {"puzzleTeethColl", ItemWorking::puzzleTeethColl}};
    return names;
}
