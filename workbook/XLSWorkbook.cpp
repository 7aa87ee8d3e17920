/*
 * Sets up the workbook model with a default window placement, and copies the options dialog's
 * calculation settings into each sheet's record storage before a write.
 */
#include "workbook/XLSWorkbook.h"

namespace malvor {

TXLSWorkbook::TXLSWorkbook()
    : FFormats(&FFonts), FSheets(FFormats), FWorkbook(FStorage), FOptionsDialog(FStorage) {
    FWorkbook.SetLeft(100);
    FWorkbook.SetTop(100);
    FWorkbook.SetWidth(10000);
    FWorkbook.SetHeight(7000);
    FWorkbook.SetOptions(woHScroll | woVScroll | woTabs);
}

TXLSWorkbook::~TXLSWorkbook() = default;

void TXLSWorkbook::CopyOptionsToSheets() {
    uint16_t calcMode = 1;
    // The record takes 0 for manual, 1 for automatic and 0xFFFF for automatic except tables; 1
    // also stands if CalcMode holds none of these.
    switch (FOptionsDialog.CalcMode) {
    case cmManual:
        calcMode = 0;
        break;
    case cmAutomatic:
        calcMode = 1;
        break;
    case cmAutoExTables:
        calcMode = 0xFFFF;
        break;
    }
    for (int i = 0; i < FSheets.Count(); ++i) {
        TRecordStorageSheet& s = FSheets.Items(i)->Storage();
        s.setCalcMode(calcMode);
        s.setCalcCount(uint16_t(FOptionsDialog.CalcCount));
        s.setRefMode(FOptionsDialog.R1C1Mode ? 0 : 1);
        s.setIteration(FOptionsDialog.Iteration);
        s.setSaveRecalc(FOptionsDialog.SaveRecalc);
    }
}

} // namespace malvor
