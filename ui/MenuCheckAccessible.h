#pragma once

namespace malvor {

// Has assistive technologies see a menu's checkable items as check boxes,
// with their state whether on or off: Qt shows them as plain menu items,
// which screen readers speak as commands while they are off. The menus and
// all their items answer through our own interfaces, so that a menu finds its
// check boxes among its children. Once per run.
void installMenuCheckAccessible();

} // namespace malvor
