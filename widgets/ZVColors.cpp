/*
 * Looks up a colour in a fixed table by id.
 */
#include "widgets/ZVColors.h"

engine::Color3B ZVColors::getColorWithId(int id) {
    static const engine::Color3B palette[] = {
        {0, 181, 55},   {0, 167, 24},  {56, 223, 0},    {165, 0, 0},    {110, 0, 0},   {162, 0, 0},
        {255, 191, 0},  {255, 182, 0}, {49, 99, 255},   {49, 99, 255},  {11, 24, 62},  {11, 24, 61},
        {255, 126, 0},  {160, 39, 223}, {80, 4, 121},   {32, 21, 3},    {72, 53, 31},  {32, 21, 3},
    };
    constexpr int first = 1000;
    constexpr int count = static_cast<int>(sizeof(palette) / sizeof(palette[0]));
    // count comes from the table, so added entries widen the range by themselves. Id 1017 reads
    // index 17, the last; 1018 falls outside.
    if (id < first || id >= first + count) return engine::Color3B(0, 0, 0);
    return palette[id - first];
}
