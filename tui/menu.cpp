/*
 * Keeps a menu bar as a tree of MenuNode lists, titles at the top and their items below, and runs
 * it as a modal loop. menu_create makes the bar with its first title, menu_add_title and
 * menu_add_item append to it, and menu_run feeds keys to handle_key until one chooses an id or
 * cancels. Hot keys are tried before navigation keys, and state tells whether Down and Enter act
 * on the bar or in the drop-down. The current title and item outlive a run, so the next one starts
 * where the last stopped.
 */
#include "tui/menu.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "tui/host.h"

namespace {

constexpr uint8_t kBarAttr = 0x70, kHighlightAttr = 0x07;
constexpr uint8_t kSeparatorChar = 0xC4;  // "─"
constexpr uint8_t kMarkChar = 0xFB;       // "√"
// No title or item should have this id, since its choice could not be told from Esc.
constexpr uint16_t kEscResult = 0xFFFF;

// A node with its own copy of the text, or nullptr when no memory is left.
MenuNode* make_node(const MenuEntry& e) {
    size_t n = std::strlen(e.text);
    char* copy = new (std::nothrow) char[n + 1];
    if (!copy) return nullptr;
    std::memcpy(copy, e.text, n + 1);
    MenuNode* node = new (std::nothrow) MenuNode;
    if (!node) {
        // The node would have owned the copy, so without a node it has to be freed here.
        delete[] copy;
        return nullptr;
    }
    node->text = copy;
    node->selectable = e.selectable ? 1 : 0;
    node->hot_key = e.hot_key;
    node->column = e.column;
    node->id = e.id;
    return node;
}

// Recurses into the items and loops over the siblings, so the depth follows the levels of the tree
// and not the length of a list. next is read before its node is deleted.
void free_list(MenuNode* node) {
    while (node) {
        MenuNode* next = node->next;
        free_list(node->first_child);
        delete[] node->text;
        delete node;
        node = next;
    }
}

MenuNode* list_first(MenuNode* node) {
    while (node->previous) node = node->previous;
    return node;
}

MenuNode* list_last(MenuNode* node) {
    while (node->next) node = node->next;
    return node;
}

// The next (or previous) selectable node, wrapping at the ends. A list with
// no selectable node leaves the node where it is.
MenuNode* step(MenuNode* node, bool forward) {
    if (!node) return nullptr;
    MenuNode* at = node;
    do {
        // The test comes after the move, so the search goes on past the starting node and ends
        // when it comes round to it again.
        if (forward) at = at->next ? at->next : list_first(at);
        else at = at->previous ? at->previous : list_last(at);
    } while (!at->selectable && at != node);
    return at->selectable ? at : node;
}

void put_text(int row, int col, const char* text) {
    scr_move(row, col);
    scr_puts(text);
}

int item_count(const MenuNode* title) {
    int n = 0;
    for (const MenuNode* i = title->first_child; i; i = i->next) ++n;
    return n;
}

int item_width(const MenuNode* title) {
    int width = 0;
    for (const MenuNode* i = title->first_child; i; i = i->next)
        width = std::max(width, static_cast<int>(std::strlen(i->text)));
    return width;
}

int item_row(const MenuNode* title, const MenuNode* item) {
    // Row 0 holds the bar and row 1 the top edge of the window, so the first item is on row 2 and
    // the third on row 4.
    int row = 2;
    for (const MenuNode* i = title->first_child; i && i != item; i = i->next) ++row;
    return row;
}

// Draws the current item of the open drop-down in attr: width blanks, then its text.
void paint_item(MenuBar* m, uint8_t attr) {
    MenuNode* title = m->current_title;
    MenuNode* item = title->current_child;
    // A title that holds only separators has one of them as current_child; it gets no highlight.
    if (!item || !item->selectable) return;
    uint8_t found = scr_get_attr();
    scr_set_attr(attr);
    int row = item_row(title, item);
    scr_move(row, item->column);
    // The blanks make the highlight as wide as the widest item, whatever the length of this one.
    for (int k = item_width(title); k > 0; --k) scr_putc(' ');
    put_text(row, item->column, item->text);
    scr_set_attr(found);
}

void draw_drop_down(MenuBar* m) {
    MenuNode* title = m->current_title;
    int n = item_count(title);
    int width = item_width(title);
    // The list is laid out at the first item's column, while paint_item uses the item's own, so
    // the items of one title need the same column.
    int column = title->first_child->column;
    // The window is one cell larger than the text on each side: three items fill rows 2 to 4
    // inside rows 1 to 5.
    window_open(m->window, frames::raised, kBarAttr, 1, column - 1, n + 2, column + width);
    int row = 2;
    for (MenuNode* i = title->first_child; i; i = i->next, ++row) {
        if (i->selectable) {
            put_text(row, column, i->text);
        } else {
            scr_move(row, column);
            for (int k = 0; k < width; ++k) scr_putc(kSeparatorChar);
        }
    }
    paint_item(m, kHighlightAttr);
}

void close_drop_down(MenuBar* m) {
    // A title without items draws no window even in state 2, so there is none to close.
    if (m->current_title->first_child) window_close(m->window);
}

void move_item(MenuBar* m, bool forward) {
    MenuNode* title = m->current_title;
    if (!title->current_child) return;
    // Takes the highlight off while current_child is still the old item, because paint_item draws
    // whichever item is current.
    paint_item(m, kBarAttr);
    title->current_child = step(title->current_child, forward);
    paint_item(m, kHighlightAttr);
}

void move_title(MenuBar* m, bool forward) {
    // Has to come before the change of current_title, which close_drop_down looks at. state stays
    // 2, so the next title with items opens at once, even after passing one without.
    if (m->state == 2) close_drop_down(m);
    m->current_title = step(m->current_title, forward);
    menu_draw_bar(m, true, m->state == 2);
}

// Ends the run with a result: bar without highlight, no drop-down, state 0.
uint16_t finish(MenuBar* m, uint16_t result) {
    window_close(m->window);
    menu_draw_bar(m, false, false);
    m->state = 0;
    return result;
}

void open_title(MenuBar* m) {
    menu_draw_bar(m, true, true);
    m->state = 2;
}

// The hot keys of every title and its items, in list order. A title's hot key
// opens its drop-down (or chooses a title without items); an item's chooses it.
// Gives true when the key was a hot key; done tells whether the run ends.
bool handle_hot_key(MenuBar* m, KeyCode key, uint16_t& result, bool& done) {
    // Items are searched whether or not their drop-down is open. If two entries share a hot key,
    // the first in the order title, its items, next title wins.
    for (MenuNode* t = m->first_title; t; t = t->next) {
        if (t->selectable && t->hot_key != 0 && t->hot_key == key) {
            // The old drop-down goes while current_title still names its title.
            if (m->state == 2) close_drop_down(m);
            m->current_title = t;
            if (!t->first_child) {
                result = finish(m, t->id);
                done = true;
            } else {
                open_title(m);
            }
            return true;
        }
        for (MenuNode* i = t->first_child; i; i = i->next) {
            if (!i->selectable || i->hot_key == 0 || i->hot_key != key) continue;
            // Remembered as the current item, so the highlight is on it when this title is next
            // opened.
            t->current_child = i;
            m->current_title = t;
            result = finish(m, i->id);
            done = true;
            return true;
        }
    }
    return false;
}

// One key; true when it ends the run with `result`.
bool handle_key(MenuBar* m, KeyCode key, uint16_t& result) {
    bool done = false;
    // A hot key that just opened a drop-down gives done as false, and the run goes on.
    if (handle_hot_key(m, key, result, done)) return done;
    MenuNode* title = m->current_title;
    switch (key) {
    case key::F10:
        if (m->state == 0) {
            m->state = 1;
            menu_draw_bar(m, true, false);
        }
        return false;
    case key::Left:
    case key::Right:
        if (m->state != 0) move_title(m, key == key::Right);
        return false;
    case key::Down:
        if (m->state == 1) open_title(m);
        else if (m->state == 2) move_item(m, true);
        return false;
    case key::Up:
        if (m->state == 2) move_item(m, false);
        return false;
    case key::Enter:
        if (m->state == 1 && title->first_child) {
            open_title(m);
            return false;
        }
        if (m->state == 0) return false;
        // A title without items is itself the choice, both from the bar and after Down has set
        // state 2.
        if (!title->first_child) {
            result = finish(m, title->id);
            return true;
        }
        // Enter on a list of nothing but separators does nothing, and the run goes on.
        if (!title->current_child || !title->current_child->selectable) return false;
        result = finish(m, title->current_child->id);
        return true;
    case key::Esc: result = finish(m, kEscResult); return true;
    default: return false;
    }
}

}  // namespace

MenuBar* menu_create(const MenuEntry& first_title) {
    MenuBar* m = new (std::nothrow) MenuBar;
    if (!m) return nullptr;
    MenuNode* title = make_node(first_title);
    if (!title) {
        delete m;
        return nullptr;
    }
    m->first_title = m->current_title = m->last_title = title;
    return m;
}

void menu_add_title(MenuBar* m, const MenuEntry& entry) {
    if (!m) return;
    MenuNode* title = make_node(entry);
    if (!title) return;
    title->previous = m->last_title;
    // The list is empty after menu_destroy has kept the object; the title added then becomes the
    // first and the current one.
    if (m->last_title) m->last_title->next = title;
    else m->first_title = m->current_title = title;
    m->last_title = title;
}

void menu_add_item(MenuBar* m, uint16_t title_id, const MenuEntry& entry) {
    if (!m) return;
    MenuNode* title = m->first_title;
    while (title && title->id != title_id) title = title->next;
    // An unknown title_id adds nothing and gives no sign of it. If several titles share the id,
    // the first one gets the item.
    if (!title) return;
    MenuNode* item = make_node(entry);
    if (!item) return;
    item->previous = title->last_child;
    if (title->last_child) title->last_child->next = item;
    else title->first_child = item;
    title->last_child = item;
    // The highlight starts on the first item that can carry it, never on a separator.
    if (!title->current_child || !title->current_child->selectable) title->current_child = item;
}

// Writes into the node's own copy of the text, not the caller's string. An empty text is skipped
// because its first byte is the terminator, and every selectable item with this id is changed.
void menu_set_mark(MenuBar* m, uint16_t id, bool on) {
    if (!m) return;
    for (MenuNode* t = m->first_title; t; t = t->next)
        for (MenuNode* i = t->first_child; i; i = i->next)
            if (i->id == id && i->selectable && i->text[0] != '\0')
                i->text[0] = static_cast<char>(on ? kMarkChar : ' ');
}

void menu_draw_bar(MenuBar* m, bool highlight, bool open) {
    if (!m) return;
    uint8_t found = scr_get_attr();
    // Clears the full width of row 0 first, so the bar also covers columns gained by a larger
    // screen.
    scr_fill(make_cell(' ', kBarAttr), 0, 0, 0, scr_cols() - 1);
    scr_set_attr(kBarAttr);
    for (MenuNode* t = m->first_title; t; t = t->next) put_text(0, t->column, t->text);
    MenuNode* title = m->current_title;
    if (highlight && title) {
        scr_set_attr(kHighlightAttr);
        put_text(0, title->column, title->text);
        // open has an effect only together with highlight, and only for a title that has items.
        if (open && title->first_child) draw_drop_down(m);
    }
    scr_set_attr(found);
    scr_sync_cursor();
}

uint16_t menu_run(MenuBar* m) {
    if (!m || !m->first_title) return kEscResult;
    m->state = 1;
    menu_draw_bar(m, true, false);
    for (;;) {
        // While Alt is held no key is taken (a terminal never reports it).
        if (kbd_shift() & 0x08) {
            // Pending drawing is sent here because this branch skips kbd_wait, which would
            // otherwise do it.
            scr_flush();
            host_sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Blocks until a key waits; it is taken only if Alt is not held by then.
        if (!kbd_wait(-1) || (kbd_shift() & 0x08)) continue;
        uint16_t result = 0;
        if (handle_key(m, kbd_read(), result)) return result;
    }
}

void menu_destroy(MenuBar* m, Disposal disposal) {
    if (!m) return;
    window_close(m->window);
    free_list(m->first_title);
    // An object that is kept becomes an empty bar: menu_run gives the Esc result at once, and
    // menu_add_title can fill it again.
    m->first_title = m->current_title = m->last_title = nullptr;
    m->state = 0;
    if (disposal == Disposal::delete_object) delete m;
}
