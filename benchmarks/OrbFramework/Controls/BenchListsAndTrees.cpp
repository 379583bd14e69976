// Filling lists and walking trees, in the framework's window in memory (the UI test fixture): filling a
// combo box's drop-down list and a plain list with SetItemCount, and the tree view's walks over a chain
// of items each the child of the one before. Every one grows linearly with its size.
#include "OrbFramework/Controls/ListBox/Support/ListSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/Controls/ListBox/LListBox.h"
#include "OrbFramework/Controls/TreeView/LTreeView.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using namespace Orb;
using namespace OrbTest;

// One window with a combo box, a plain list and a tree view.
std::unique_ptr<UiFixture> StartWindow()
{
    auto ui = std::make_unique<UiFixture>();
    ui->SetWindowSize(520, 260);
    const std::string skin = UiSkinDocument(
        "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"520\" YSizeAbs=\"260\">"
        "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
        Combo("combo", 10, 10, 150, 24, 100) +
        ListWithTemplate("Framework.ListBox", "list", 180, 10, 150, 100, 20) +
        TreeWithTemplate("Framework.TreeView", "tree", 350, 10, 150, 160) + "</SubControl>");
    if (!ui->Start(skin))
        return nullptr;
    return ui;
}

void Fill(benchmark::State& state, LListBox& list)
{
    const uint32_t count = uint32_t(state.range(0));
    for (auto _ : state)
    {
        list.SetItemCount(count);
        state.PauseTiming();
        list.SetItemCount(0);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_FillComboList(benchmark::State& state)
{
    const auto ui = StartWindow();
    const RCPtr<LComboBox> combo = ui ? ui->FindAs<LComboBox>("combo") : nullptr;
    if (!combo || !combo->GetListBox() || !combo->GetListBox()->IsPopupMode())
    {
        state.SkipWithError("no combo box with a drop-down list");
        return;
    }
    Fill(state, *combo->GetListBox());
}
BENCHMARK(BM_FillComboList)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_FillPlainList(benchmark::State& state)
{
    const auto ui = StartWindow();
    const RCPtr<LListBox> list = ui ? ui->FindAs<LListBox>("list") : nullptr;
    if (!list)
    {
        state.SkipWithError("no list");
        return;
    }
    Fill(state, *list);
}
BENCHMARK(BM_FillPlainList)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A chain of the given depth, every item expanded, and the tree's walks over it: the descendants of the
// root, collapsing and expanding the root (the visibility of every record under it), and a refresh of
// the rows at the top and at the deep end.
void BM_TreeChainWalks(benchmark::State& state)
{
    const auto ui = StartWindow();
    const RCPtr<LTreeView> tree = ui ? ui->FindAs<LTreeView>("tree") : nullptr;
    if (!tree)
    {
        state.SkipWithError("no tree view");
        return;
    }
    const uint32_t depth = uint32_t(state.range(0));
    tree->SetItemCount(depth);
    for (uint32_t i = 1; i < depth; ++i)
        tree->SetParentIndex(i, int32_t(i) - 1);
    for (uint32_t i = 0; i < depth; ++i)
        tree->SetItemChecked(i, true);
    tree->UpdateDescendantVisibility(0);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tree->GetDescendantCount(0));
        tree->SetItemChecked(0, false);
        tree->UpdateDescendantVisibility(0);
        tree->SetItemChecked(0, true);
        tree->UpdateDescendantVisibility(0);
        tree->EnsureItemVisible(0);
        tree->RefreshRowsFrom(0);
        tree->EnsureItemVisible(depth - 1);
        tree->RefreshRowsFrom(0);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TreeChainWalks)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
