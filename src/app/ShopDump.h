// The dump's "shop" section (the shop type listed and its entries) and "store" section (the
// sandbox store: initialised, products, the open sheet, its transactions).
#pragma once

class StateDump;

void RegisterShopDump(StateDump& dump);
