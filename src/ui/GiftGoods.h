// The goods columns shared by the gift and seven-day tables, in goods-kind order.
#pragma once
#include <array>
#include <utility>

#include "common/Types.h"

class CsvTable;

namespace GiftGoods {
inline constexpr std::array<std::pair<const char*, GoodsKind>, 8> kColumns{{
    {"noad", GoodsKind::RemoveAds},
    {"coin", GoodsKind::Coin},
    {"crown", GoodsKind::Crown},
    {"spirit", GoodsKind::Stamina},
    {"revive", GoodsKind::ReviveMoney},
    {"infiniteSpirit", GoodsKind::InfiniteStamina},
    {"infiniteRevive", GoodsKind::InfiniteRevive},
    {"skin", GoodsKind::Skin},
}};

// The non-zero goods of one data row.
Goods FromRow(const CsvTable& table, int row);
}  // namespace GiftGoods
