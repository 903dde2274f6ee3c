// The goods columns shared by the gift and seven-day tables, in goods-kind order.
#pragma once
#include <array>
#include <utility>

#include "common/Types.h"

class CSV;

namespace GiftGoods {
inline constexpr std::array<std::pair<const char*, GiftItemType>, 8> kColumns{{
    {"noad", GiftItemType::Removead},
    {"coin", GiftItemType::Coin},
    {"crown", GiftItemType::Crown},
    {"spirit", GiftItemType::Spirit},
    {"revive", GiftItemType::Revive},
    {"infiniteSpirit", GiftItemType::InfiniteSpirit},
    {"infiniteRevive", GiftItemType::InfiniteRevive},
    {"skin", GiftItemType::Skin},
}};

// The non-zero goods of one data row.
GiftItem FromRow(const CSV& table, int row);
}  // namespace GiftGoods
