#pragma once
// What kind of stage piece a loose tooth is, and which placement rule seats it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class ItemType : int32_t { notDefine = 0, teeth = 1, puzzleTeeth = 2 };
enum class ItemWorking : int32_t { notDefine = 0, teethCOll = 1, puzzleTeethColl = 2 };

const std::vector<std::pair<std::string, ItemType>>& ItemTypeNames();
const std::vector<std::pair<std::string, ItemWorking>>& ItemWorkingNames();
