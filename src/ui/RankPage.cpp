/*
 * Shows ranked runs in reusable rows, in the order given, with a text for an empty list.
 */
#include "ui/RankPage.h"

#include <string>

#include "config/Localization.h"
#include "ui/UiController.h"

// Rows are added when short and never removed; a shorter list hides the spare ones. Without
// makeRow, runs beyond the existing rows are not shown.
void RankPage::Fill(const std::vector<RankedRun>& runs) {
  while (rows.size() < runs.size() && makeRow) rows.push_back(makeRow(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::GameObject* row = rows[i].get();
    if (!row) continue;
    row->SetActive(i < runs.size());
    if (i >= runs.size()) continue;
    const RankedRun& run = runs[i];
    UiController::SetText(row->FindChild("rank"), std::to_string(i + 1));
    UiController::SetText(row->FindChild("score"), std::to_string(run.score));
    UiController::SetText(row->FindChild("level"), Localization::TextOr("LEVEL", std::to_string(run.level)));
    UiController::SetText(row->FindChild("date"), run.date);
  }
  UiController::Show(emptyText, runs.empty());
}
