#pragma once

// A click on a check box or radio button where the player aims: its indicator. The middle of the
// control lies past the end of a short text in a wide control, and a click there lands or not
// with the width of the installed fonts.
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace malvor::test {

inline void clickChoice(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle::SubElement indicator = qobject_cast<QRadioButton*>(button)
                                             ? QStyle::SE_RadioButtonIndicator
                                             : QStyle::SE_CheckBoxIndicator;
    const QRect where = button->style()->subElementRect(indicator, &option, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, where.center());
}

} // namespace malvor::test
