#!/usr/bin/env python3
"""Writes the GUI monkey's seeds (tests/fuzz/corpus/gui_monkey/) in its byte format.

Each seed is a short script of named events; the encoder below mirrors the opcodes and
operands that tests/fuzz/gui_monkey_fuzz.cpp reads. Run it from anywhere:
    python3 tests/fuzz/gui_monkey_seeds.py [--only NAME...] [--out DIR]
"""

import argparse
import os
import struct

# Targets, in the monkey's order.
FORM, AXIS, GRID, LIST, DATE, NUMBER, COMBO, MRU, CHECK, POPUP, DBGRID, SEARCH, LOOKUP = range(13)
# The drop-downs that op_drop_down opens (Alt+Down on the focused control).
DROP = {"date": 0, "number": 1, "combo": 2, "mru": 3, "axis": 4}
KEYS = ["down", "up", "left", "right", "pgup", "pgdn", "home", "end", "enter", "esc", "tab", "f4", "f2", "del",
        "back", "ins", "space", "add", "sub", "a", "c", "v", "x", "z", "1"]
SHIFT, CTRL, ALT = 1, 2, 4
# The characters the monkey types for operand bytes below 128, by the byte's remainder.
TYPED = "0123456789.,-:/ aAbz"
# Property numbers (TReader::Number): a selector byte, then a byte or four for raw values.
ZERO, ONE, MINUS_ONE, COUNT, COUNT_MINUS_ONE, COUNT_PLUS_ONE, INT_MAX, INT_MIN = range(8)
INT_MAX_MINUS_ONE, INT_MIN_PLUS_ONE, TWO_30, MINUS_TWO_30 = range(8, 12)
# The data grid's options that op dbgrid("option", ...) switches over, in the monkey's order.
DBGRID_OPTIONS = ["indicator", "titles", "row_lines", "col_lines", "row_select", "multi_select", "fit_row_height_to_text",
                  "auto_fit_row_height", "resize_whole_right_part", "show_rec_no"]
# The program's handlers that op handler arms, in the monkey's order.
HANDLERS = ["selection_changed", "selected_rows_item_changed", "col_enter", "col_exit", "draw_column_cell",
            "adv_draw_data_cell", "draw_data_cell", "draw_footer_cell", "column_cell_params",
            "check_row_have_detail_panel", "row_detail_panel_hide", "row_detail_panel_show", "sum_list_recalc_all",
            "sum_list_after_recalc_all", "get_row_height", "sort_marking_changed", "data_group_get_row_text",
            "data_group_get_row_params", "level_group_row_text", "level_key_value", "column_group_key_value",
            "title_btn_click", "box_get_cell_params", "box_draw_column_cell"]


def byte_num(v):
    return [12, v]


def raw_num(v):
    return [15] + list(struct.pack("<i", v))


class Seed:
    def __init__(self):
        self.b = bytearray()

    def _op(self, op, *args, wait=0):
        # The time the clock moves after the event: 10 + (opcode byte & 31) ms.
        self.b.append(op + 16 * wait)
        for a in args:
            if isinstance(a, list):
                self.b.extend(x & 0xFF for x in a)
            else:
                self.b.append(a & 0xFF)
        return self

    def key(self, name, shift=0):
        return self._op(0, KEYS.index(name), shift)

    def char(self, c):
        return self._op(1, ord(c))

    def text(self, s):
        for c in s:
            self.char(c)
        return self

    def typed(self, s):
        # Characters from the monkey's own table, so the text typed is the text given.
        for c in s:
            self._op(1, TYPED.index(c))
        return self

    def click(self, target, x=128, y=128, button=0, shift=0):
        return self._op(2, target, x, y, button | (shift << 2))

    def double_click(self, target, x=128, y=128):
        return self._op(3, target, x, y)

    def drag(self, target, x1, y1, x2, y2, steps=4):
        return self._op(4, target, x1, y1, x2, y2, steps - 1)

    def wheel(self, target, delta, x=128, y=128):
        return self._op(5, target, list(struct.pack("<h", delta)), x, y)

    def move(self, target, x=128, y=128):
        return self._op(6, target, x, y)

    def resize(self, target, w, h):
        return self._op(7, target, w // 3, h // 2)

    def drop_down(self, which):
        return self._op(8, DROP[which])

    def close_up(self, how="enter"):
        return self._op(9, {"enter": 0, "esc": 1, "click": 2}[how])

    def focus(self, target):
        return self._op(10, target)

    def table(self, what, *args):
        ops = {"edit": 0, "post": 1, "cancel": 2, "append": 3, "delete": 4, "move": 5, "close": 6, "open": 7,
               "free": 8, "set": 9, "empty": 10, "toggle_source": 11, "recreate": 0}
        return self._op(11, ops[what], *args)

    def set_field(self, field, number):
        return self.table("set", field, number)

    def prop(self, grid, what, *numbers):
        grids = {"axis": 0, "grid": 1, "list": 2, "dbgrid": 3}
        props = {"col_widths": 0, "row_heights": 1, "get_col_width": 2, "get_row_height": 3, "col": 4, "row": 5,
                 "top_row": 6, "left_col": 7, "row_count": 8, "col_count": 9}
        return self._op(12, grids[grid], props[what], *numbers)

    def dbgrid(self, what, *args):
        # The data grid's own properties follow the ten every grid has; the last seven take the
        # selectors just past them.
        props = ["option", "auto_fit", "row_panel", "frozen_cols", "row_height", "row_lines", "multi_title",
                 "footer_rows", "column", "select_row", "select_cells", "toggle_source", "navigator", "navigator_part",
                 "filter_row", "search", "grouping", "layout", "mem_table", "find_dialog", "lookup", "filter_dialog",
                 "clipboard", "export_import", "footer", "sort_marker", "lookup_column", "search_options",
                 "take_away", "title_sort", "handler", "customers"]
        if what == "option":
            args = (DBGRID_OPTIONS.index(args[0]),)
        return self._op(12, 3, 10 + props.index(what), *args)

    def column(self, how, index, to=0):
        # Added (index picks the field; 6 is none of the table's), removed, moved or hidden.
        return self.dbgrid("column", {"add": 0, "remove": 1, "move": 2, "hide": 3}[how], index, to)

    def filter_row(self, what, *args):
        # Where the title filter shows; a column's filter text (index into the monkey's
        # table of texts); applied, cleared; editing started on a data column; the form a
        # title's filter button drops down: opened, searched, a row, a menu line, OK, Cancel.
        ops = {"under_titles": [0, 0], "in_titles": [0, 1], "hidden": [0, 2], "expression": [1], "apply": [2],
               "clear": [3], "edit": [4], "title_form_open": [5, 0], "title_form_search": [5, 1],
               "title_form_row": [5, 2], "title_form_menu": [5, 3], "title_form_ok": [5, 4],
               "title_form_cancel": [5, 5]}
        return self.dbgrid("filter_row", *ops[what], *args)

    def search(self, what, *args):
        ops = {"enable": 0, "location": 1, "text": 2, "apply": 3, "cancel": 4, "next": 5, "prev": 6, "visible": 7}
        return self.dbgrid("search", ops[what], *args)

    def grouping(self, what, *args):
        ops = {"panel": 0, "add": 1, "move": 2, "delete": 3, "active": 4, "title_buttons": 5}
        return self.dbgrid("grouping", ops[what], *args)

    def layout(self, what, *args):
        ops = {"write_keeper": 0, "read_keeper": 1, "save_ini": 2, "restore_ini": 3, "ini_text": 4,
               "keeper_from_bytes": 5}
        return self.dbgrid("layout", ops[what], *args)

    def mem_table(self, what, *args):
        # The grid's source switched to the table that offers the in-memory table; a tree of
        # the given levels (one byte per record, then whether all open), the flat view, a
        # node opened or closed; a record appended or deleted and told; the detail panel and
        # the record and column moving switched.
        ops = {"source": 0, "tree": 1, "flat": 2, "toggle": 3, "append": 4, "delete": 5, "detail": 6, "moving": 7}
        return self.dbgrid("mem_table", ops[what], *args)

    def find_dialog(self, what, *args):
        # The find dialog opened without waiting with a text (index into the monkey's table
        # of texts); Find next; its text, column, matching, direction (0) or tree range (1)
        # and tick boxes (0 match case, 1 match format) changed; closed.
        ops = {"open": 0, "next": 1, "text": 2, "column": 3, "matching": 4, "list": 5, "tick": 6, "close": 7}
        return self.dbgrid("find_dialog", ops[what], *args)

    def filter_dialog(self, column, steps, accept):
        # The custom filter dialog run on a column; each step: ("sign", row, item) with item -1
        # for none, ("value", row, index into the monkey's values), ("relation", 0 and / 1 or),
        # ("key", 0 Tab / 1 Down / 2.. a typed character); then OK or Cancel.
        args = [column, len(steps)]
        for step in steps:
            if step[0] == "sign":
                args += [step[1], step[2] + 1]
            elif step[0] == "value":
                args += [2, step[1], step[2]]
            elif step[0] == "relation":
                args += [3, step[1]]
            else:
                args += [4, step[1]]
        args.append(0 if accept else 1)
        return self.dbgrid("filter_dialog", *args)
    def lookup(self, what, *args):
        # The lookup grid's key written (a Null first byte below 5 in five), its rows, titles,
        # special row (shown, its value, whether it takes keys not in the list), list field
        # (index into the monkey's table), list field index, data field (index), fitting, an
        # option switched over, a search character (index) and its edited source switched.
        ops = {"key": 0, "rows": 1, "titles": 2, "special": 3, "list_field": 4, "list_index": 5, "data_field": 6,
               "auto_fit": 7, "option": 8, "search": 9, "source": 10}
        return self.dbgrid("lookup", ops[what], *args)

    def clipboard(self, what, *args):
        # The edit actions (bits: cut, copy, paste, delete, select all), a selection (all,
        # the current row, a drag between two points, none), a text put on the clipboard
        # (index into the monkey's texts), or a clipboard key on the focused grid (index:
        # Ctrl+C, Ctrl+Ins, Ctrl+X, Shift+Del, Ctrl+V, Shift+Ins, Ctrl+Del, Ctrl+A).
        ops = {"actions": 0, "select": 1, "text": 2, "key": 3}
        return self.dbgrid("clipboard", ops[what], *args)

    def export(self, fmt, all_records=True):
        # Formats: text, unicode text, CSV, RTF, XML Spreadsheet, VCLDBIF.
        return self.dbgrid("export_import", 0 | (0x80 if all_records else 0), fmt)

    def import_last(self, all_records=True):
        return self.dbgrid("export_import", 1 | (0x80 if all_records else 0))

    def import_bytes(self, fmt, data, all_records=True):
        return self.dbgrid("export_import", 2 | (0x80 if all_records else 0), fmt, len(data), *data)

    def footer(self, what, *args):
        # Footer rows (0..2); a column's footer (column, row 0/1, type: none, sum, avg, count,
        # field value, text; +0x40 on the amount field, +0x80 formatted); the sum list and
        # its virtual records switched.
        ops = {"rows": 0, "cell": 1, "sum_list": 2, "virtual": 3}
        return self.dbgrid("footer", ops[what], *args)

    def sort_marker(self, what, *args):
        # Automatic marking (0) or several columns (1) switched; a column's marker (column,
        # 0 none / 1 up / 2 down); a title clicked at x (0..255 of the width), Ctrl held (1).
        ops = {"option": 0, "marker": 1, "title_click": 2}
        return self.dbgrid("sort_marker", ops[what], *args)

    def lookup_column(self, what, *args):
        # A customer lookup column added; its box's fitting and list fields switched; the
        # last lookup column made current and dropped down.
        ops = {"add": 0, "box": 1, "drop": 2}
        return self.dbgrid("lookup_column", ops[what], *args)

    def search_options(self, items, keys):
        # The options menu's items (bits: scopes, case, whole words, begins with), then the
        # keys that answer it (0 Down, 1 Up, 2 Right, 3 Left, 4 Enter); Escape closes it.
        return self.dbgrid("search_options", items, len(keys), *keys)

    def take_away(self, where, calls, free=False):
        # A handler that closes (or frees) the table at its Nth call: the cell's parameters,
        # the footer's, the search panel's cell text, the table's record filter, its scrolls
        # (closing only); "none" disarms them all.
        ops = {"cell": 0, "footer": 1, "search_text": 2, "filter": 3, "scroll": 4, "none": 5}
        return self.dbgrid("take_away", ops[where] | (0x80 if free else 0), calls - 1)

    def title_sort(self, column, ctrl=False):
        # The column's title made a button with the automatic sort marking on, then clicked
        # (Ctrl held and let go after).
        return self.dbgrid("title_sort", column, 1 if ctrl else 0)

    def handler(self, where, calls, free=False, customers=False):
        # A program's handler (HANDLERS) that closes or frees the grid's dataset, or the
        # customers, at its Nth call; take_away("none", 1) disarms it.
        return self.dbgrid("handler", HANDLERS.index(where) | (0x80 if free else 0) | (0x40 if customers else 0),
                           calls - 1)

    def customers(self, what):
        # The customers the lookups list closed or freed by code, or opened or made again.
        return self.dbgrid("customers", {"close": 0, "free": 1, "back": 2}[what])

    def wait(self, ms):
        return self._op(13, ms // 20)

    def show_form(self):
        return self._op(14)

    def alt(self, key):
        return self._op(15, {"f4": 0, "down": 1, "up": 2, "f10": 3}[key])


def seeds():
    s = {}
    # --- The faults found before: each stops the monkey until it is mended.
    # The calendar dropped down, then Alt+F4 on the form: its close runs twice.
    s["fault_calendar_alt_f4"] = Seed().drop_down("date").wait(100).alt("f4")
    # The combo box's list dropped down, then a wheel turn of 0 on the list.
    s["fault_combo_wheel_zero"] = Seed().drop_down("combo").wait(100).wheel(POPUP, 0)
    # The pointer over the base grid's lower rows, the rows cut to one, the pointer moves.
    s["fault_grid_rows_shrink_under_mouse"] = (
        Seed().move(GRID, 100, 200).move(GRID, 110, 210).prop("grid", "row_count", *byte_num(2)).move(GRID, 120, 220))
    # The same over the axis grid's records when its table is freed or emptied.
    s["fault_axis_table_freed_under_mouse"] = (
        Seed().move(AXIS, 100, 80).move(AXIS, 110, 90).table("free").move(AXIS, 120, 100))
    s["fault_axis_table_emptied_under_mouse"] = (
        Seed().move(AXIS, 100, 80).move(AXIS, 110, 90).table("empty").move(AXIS, 120, 100))
    # Column widths and row heights out of their index range.
    s["fault_col_widths_index_minus_one"] = Seed().prop("grid", "col_widths", MINUS_ONE, *byte_num(50))
    s["fault_row_heights_index_past_end"] = Seed().prop("grid", "get_row_height", COUNT_PLUS_ONE)
    # A column width near 2^31 and the paint that follows.
    s["fault_col_width_near_2_31"] = Seed().prop("grid", "col_widths", ONE, INT_MAX_MINUS_ONE).wait(100)
    s["fault_axis_col_width_near_2_31"] = Seed().prop("axis", "col_widths", ONE, TWO_30).prop(
        "axis", "col_widths", *byte_num(2), TWO_30).wait(100)
    # The data grid's row lines near the int range, multiplied out by the line height.
    s["fault_dbgrid_row_lines_near_int_max_minimal"] = Seed().dbgrid("row_lines", INT_MAX_MINUS_ONE).wait(100)
    # The search filter on the table, a "-" typed into the axis grid's number cell, and the
    # form freed: the data grid handing the table its filter back wrote the edit and raised.
    s["fault_search_filter_given_back_over_an_unwritable_edit"] = Seed().search("apply").typed("-")
    # The filter row's editor open on a default column, the table closed: the columns made
    # anew left the editor on a freed column, whose list a key then filled.
    s["fault_filter_editor_on_a_freed_column"] = (
        Seed().filter_row("under_titles").click(DBGRID, 60, 28).table("close").alt("down"))
    # The filter row hidden over a typed text that does not parse: the error left the rows
    # laid out with the row, and the next paint met a row in no area.
    s["fault_filter_row_hidden_over_an_unparsable_text"] = (
        Seed().filter_row("under_titles").click(DBGRID, 60, 28).typed(":0").filter_row("hidden").wait(40))
    # A data grid column width near 2^31: the characters counted for the field overflowed.
    s["fault_dbgrid_col_width_near_2_31"] = Seed().prop("dbgrid", "col_widths", ONE, INT_MAX_MINUS_ONE).wait(100)
    # A data grid column width set at the lowest index: taking the indicator off it overflowed.
    s["fault_dbgrid_col_widths_index_int_min"] = Seed().prop("dbgrid", "col_widths", INT_MIN, INT_MIN).wait(100)

    # --- Plain runs over every control, no fault expected.
    # A day clicked in the calendar closes it on the press, and the form closes while the
    # press's 60 ms timer may still run: nothing the monkey sees goes wrong.
    s["plain_calendar_click_then_close"] = (
        Seed().drop_down("date").wait(100).click(POPUP, 128, 150).alt("f4").wait(40).show_form())
    s["plain_axis_grid"] = (
        Seed().click(AXIS, 60, 120).key("right").key("down").key("f2").text("12").key("enter")
        .key("right").key("f2").text("Bob").key("enter").key("right").key("f2").text("3,5").key("tab")
        .key("right").key("space").alt("down").key("down").key("enter")
        .wheel(AXIS, -120).wheel(AXIS, 120).wheel(AXIS, 40).double_click(AXIS, 30, 10)
        .drag(AXIS, 60, 5, 120, 5).drag(AXIS, 5, 100, 5, 160).key("pgdn").key("end", CTRL).key("home", CTRL)
        .resize(AXIS, 300, 120).wait(100))
    s["plain_base_grid_and_list"] = (
        Seed().click(GRID, 100, 100).key("right", SHIFT).key("pgdn").key("pgup").key("end").key("home")
        .wheel(GRID, -360).wheel(GRID, 60).wheel(GRID, 60).drag(GRID, 40, 3, 90, 3).drag(GRID, 3, 60, 3, 90)
        .move(GRID, 10, 10).move(GRID, 200, 200).click(LIST, 50, 60).key("down").key("pgdn").wheel(LIST, -120)
        .wheel(LIST, 120).double_click(LIST, 50, 30).text("it").resize(LIST, 100, 60)
        .prop("grid", "col", COUNT_MINUS_ONE).prop("grid", "row", *byte_num(3)).prop("list", "top_row", *byte_num(5)))
    s["plain_edits_and_drop_downs"] = (
        Seed().focus(NUMBER).key("a", CTRL).text("42.5").key("enter").drop_down("number").text("7").key("add")
        .text("3").key("enter").close_up("esc").drop_down("date").key("right").key("down").close_up("enter")
        .drop_down("combo").key("down").key("down").close_up("enter").drop_down("combo").click(POPUP, 60, 30)
        .focus(MRU).text("ap").key("down").key("enter").click(CHECK, 8, 10).key("space")
        .drop_down("date").click(POPUP, 128, 150).wait(200).drop_down("date").close_up("click"))
    s["plain_table_life"] = (
        # The pointer stays off the grid: rows cut under it are a fault of their own.
        Seed().click(AXIS, 60, 60).move(FORM, 250, 250).table("edit").set_field(0, byte_num(9)).table("post").table("append")
        .set_field(1, ZERO).table("cancel").table("move", 3).table("delete").table("close").key("down")
        .focus(DATE).text("1").table("open").table("free").click(AXIS, 60, 60).move(FORM, 250, 250).focus(COMBO).text("B")
        .table("recreate").move(FORM, 250, 250).table("toggle_source").key("down").table("toggle_source")
        .table("empty").key("down").wait(100))

    # --- The data grid: the user's input and a program's changes to it.
    s["plain_dbgrid_input"] = (
        Seed().click(DBGRID, 80, 80).key("down").key("right").key("pgdn").key("home", CTRL).wheel(DBGRID, -120)
        .wheel(DBGRID, 40).double_click(DBGRID, 60, 8).drag(DBGRID, 100, 6, 180, 6).drag(DBGRID, 3, 60, 3, 120)
        .move(DBGRID, 40, 40).move(DBGRID, 200, 200).resize(DBGRID, 150, 90).wait(100).resize(DBGRID, 400, 300)
        .focus(DBGRID).key("tab").key("f2").text("7").key("esc"))
    s["plain_dbgrid_options"] = (
        Seed().dbgrid("option", "indicator").dbgrid("option", "titles").wait(40).dbgrid("option", "titles")
        .dbgrid("option", "row_lines").dbgrid("option", "col_lines").dbgrid("option", "row_select")
        .dbgrid("option", "multi_select").dbgrid("option", "fit_row_height_to_text")
        .dbgrid("option", "auto_fit_row_height").dbgrid("option", "resize_whole_right_part")
        .dbgrid("option", "show_rec_no").wait(100).dbgrid("auto_fit").resize(DBGRID, 200, 150).dbgrid("auto_fit")
        .dbgrid("row_height", *byte_num(40)).dbgrid("row_lines", *byte_num(3)).dbgrid("row_height", ZERO)
        .dbgrid("footer_rows", *byte_num(2)).wait(100).dbgrid("footer_rows", ZERO).click(DBGRID, 120, 120))
    s["plain_dbgrid_columns"] = (
        Seed().dbgrid("frozen_cols", ONE).dbgrid("frozen_cols", COUNT).column("add", 1).column("add", 6)
        .column("hide", 0).column("move", 1, 0).wait(40).dbgrid("multi_title", 0).wait(100)
        .column("add", 2).column("remove", 1).dbgrid("multi_title", 0).dbgrid("frozen_cols", INT_MAX)
        .dbgrid("row_panel").wait(100).click(DBGRID, 100, 100).dbgrid("row_panel").column("remove", 0).wait(40))
    # The navigator strip shown, its parts switched, its buttons pressed by code and by the
    # mouse (it sits at the start of the horizontal bar), and the grid's news reaching it.
    s["plain_dbgrid_navigator"] = (
        Seed().dbgrid("navigator").wait(40).dbgrid("navigator_part", 4, 2).dbgrid("navigator_part", 4, 5)
        .dbgrid("select_row", 0).dbgrid("navigator_part", 2).click(DBGRID, 69, 238).wait(600)
        .dbgrid("navigator_part", 0, 5).dbgrid("navigator_part", 1, 0x0F, 0).wait(40)
        .dbgrid("navigator_part", 3).dbgrid("toggle_source").dbgrid("navigator_part", 4, 0).wait(40)
        .dbgrid("navigator").wait(40))
    s["plain_dbgrid_selection_and_source"] = (
        Seed().click(DBGRID, 80, 80).dbgrid("option", "multi_select").dbgrid("select_row", 0).table("move", 2)
        .dbgrid("select_row", 0).dbgrid("select_cells", 0).wait(40).dbgrid("select_cells", 1)
        .dbgrid("toggle_source").wait(40).click(DBGRID, 80, 80).dbgrid("toggle_source").table("close")
        .dbgrid("select_row", 0).table("open").table("free").wait(40).table("recreate").dbgrid("select_cells", 0)
        .table("empty").wait(100))

    # --- The search strip: its editor's keys and its buttons (filter, next, previous).
    s["plain_search_panel"] = (
        Seed().click(SEARCH, 40, 128).text("ab").key("down").key("up").key("enter").key("enter", SHIFT)
        .click(SEARCH, 202, 128).click(SEARCH, 202, 128).text("x").click(SEARCH, 220, 128).click(SEARCH, 238, 128)
        .key("esc").key("enter").text("b").key("tab").click(SEARCH, 40, 128, button=1).resize(SEARCH, 150, 40)
        .wait(40).resize(SEARCH, 310, 24).focus(DBGRID).wait(40))

    # --- The title filter row, the search panel, the group panel and the stored layout.
    # The filter row under the titles: a click on its cell, typing, Enter; texts set by code
    # that parse and that do not; then the buttons inside the titles and the row hidden.
    s["plain_dbgrid_filter_row"] = (
        Seed().filter_row("under_titles").wait(40).click(DBGRID, 60, 28).typed("2").key("enter").wait(40)
        .click(DBGRID, 130, 28).typed("b").key("left").key("right", CTRL).key("tab").key("down").key("up", CTRL)
        .typed("a b:").key("enter").key("esc").filter_row("expression", 1, 2).filter_row("expression", 0, 12)
        .filter_row("apply").filter_row("edit", 2).key("f2").key("home").key("end").key("enter")
        .filter_row("clear").filter_row("in_titles").wait(40).move(DBGRID, 80, 10).click(DBGRID, 86, 10)
        .alt("down").key("esc").filter_row("hidden").wait(40))
    # The form a title's filter button drops down: searched, rows checked, OK; opened
    # again, sorted by its menu, and the column's filter cleared by it.
    s["plain_dbgrid_title_filter_form"] = (
        Seed().filter_row("in_titles").wait(40).filter_row("title_form_open", 1).filter_row("title_form_search", 1)
        .filter_row("title_form_row", 0).filter_row("title_form_row", 1).filter_row("title_form_search", 0)
        .filter_row("title_form_row", 2).filter_row("title_form_ok").wait(40).filter_row("title_form_open", 2)
        .filter_row("title_form_menu", 0).filter_row("title_form_open", 1).filter_row("title_form_menu", 3)
        .filter_row("title_form_open", 0).key("down").key("space").key("esc").filter_row("title_form_open", 0)
        .filter_row("title_form_cancel").wait(40))
    # The group panel shown and a title button dragged into its band; levels by code, moved,
    # deleted, a box clicked and dragged back to the titles, grouping switched on.
    s["plain_dbgrid_group_panel"] = (
        Seed().grouping("panel").grouping("title_buttons").wait(40).drag(DBGRID, 60, 44, 30, 12, 5).wait(40)
        .drag(DBGRID, 150, 44, 120, 14, 5)
        .grouping("add", 2).grouping("add", 7).grouping("move", 0, 2).click(DBGRID, 30, 12).wait(40)
        .drag(DBGRID, 30, 12, 200, 44, 5).grouping("active").wait(40).grouping("delete", 1).grouping("active")
        .grouping("delete", 0).grouping("panel").wait(40))
    # The search panel at the grid's top with a text, moved into the scroll bar's extra
    # panel and outside the grid and back; filtering and searching on the way.
    s["plain_dbgrid_search_locations"] = (
        Seed().search("enable").search("text", 2).wait(40).search("apply").search("next").search("prev")
        .dbgrid("navigator").search("location", 1).wait(40).search("text", 1).search("apply").search("location", 2)
        .wait(40).search("next").search("location", 0).wait(40).click(DBGRID, 60, 8).typed("b").key("enter")
        .key("esc").search("cancel").dbgrid("navigator").search("visible").search("enable").wait(40))
    # The layout kept through the keeper and an INI store and read back after the columns
    # moved; then read from an INI text and a keeper the input makes.
    s["plain_dbgrid_layout"] = (
        Seed().dbgrid("column", 2, 0, 3).filter_row("expression", 1, 1).layout("write_keeper").layout("save_ini")
        .dbgrid("column", 2, 3, 0).dbgrid("column", 3, 1).wait(40).layout("read_keeper").wait(40)
        .dbgrid("column", 2, 1, 4).layout("restore_ini", 0xFF).wait(40)
        # [Layout] Grid1.name=3,120 and (Default)=40
        .layout("ini_text", 2, 2, 3, 3, 10, 4, 12, 120, 0, 1, 0, 12, 40, 0, 0xFF)
        # RowHeight 30 and a Columns node with "name" {ColWidth: 90}
        .layout("keeper_from_bytes", 2, 0, 0, 0, 12, 30, 3, 1, 1, 1, 1, 1, 1, 0, 12, 90).wait(40))
    # The grid over the in-memory table: a tree opened and closed by its buttons and keys,
    # the detail panel under the current row, records dragged by the indicator, grouping over
    # the table's view, and records the table inserts and deletes.
    s["plain_dbgrid_mem_table"] = (
        Seed().mem_table("source").wait(40).mem_table("tree", 0, 1, 1, 2, 0, 1, 2, 2, 1, 0, 0, 1, 0).wait(40)
        .click(DBGRID, 40, 60).click(DBGRID, 40, 80).double_click(DBGRID, 44, 80).key("add").key("sub")
        .mem_table("toggle", 0).mem_table("detail").wait(40).click(DBGRID, 14, 60).key("down", CTRL).key("up", CTRL)
        .key("add").key("sub").mem_table("moving").drag(DBGRID, 5, 60, 5, 120, 6).drag(DBGRID, 60, 30, 160, 30, 6)
        .grouping("add", 1).grouping("active").wait(40).key("down").key("sub", CTRL).key("add").key("pgdn")
        .grouping("active").mem_table("append").mem_table("delete").mem_table("flat").key("end").wheel(DBGRID, -3)
        .mem_table("detail").mem_table("moving").mem_table("source").wait(40))
    # The find dialog over the grid: searches in a column and in all of them, each way, by
    # its button and by Enter, with Ctrl turning one round; then over the tree table with its
    # range, and closed by Escape.
    s["plain_dbgrid_find_dialog"] = (
        Seed().find_dialog("open", 2).wait(40).find_dialog("next").find_dialog("next").find_dialog("column", 2)
        .find_dialog("next").find_dialog("list", 0, 1).find_dialog("next").key("enter").key("enter", CTRL)
        .typed("a").key("enter").find_dialog("tick", 0).find_dialog("tick", 1).find_dialog("matching", 3)
        .find_dialog("column", 0).find_dialog("next").click(POPUP, 230, 40).click(POPUP, 230, 90).key("esc")
        .mem_table("source").mem_table("tree", 0, 1, 1, 2, 0, 1, 2, 2, 1, 0, 0, 1, 0).wait(40)
        .find_dialog("open", 1).wait(40).find_dialog("list", 1, 3).find_dialog("next").find_dialog("text", 7)
        .find_dialog("next").column("remove", 1).find_dialog("next").find_dialog("close").find_dialog("next")
        .find_dialog("open", 0).key("esc").wait(40))
    # The custom filter dialog on the text column and the number column: values written and
    # read back, an empty first row, a value the number column refuses, and a cancel.
    s["plain_dbgrid_filter_dialog"] = (
        Seed().filter_dialog(1, [("sign", 0, 1), ("value", 0, 3)], True).wait(40)
        .filter_dialog(1, [("sign", 0, 0), ("sign", 1, 11), ("value", 1, 7), ("relation", 1)], True)
        .filter_dialog(1, [("key", 0), ("key", 2), ("key", 1)], True)
        .filter_dialog(0, [("sign", 0, 1), ("value", 0, 1)], True).wait(40)
        .filter_dialog(0, [("sign", 0, 7), ("value", 0, 5), ("sign", 1, 3), ("value", 1, 4)], True)
        .filter_row("expression", 1, 5).filter_dialog(1, [("value", 0, 6)], False)
        .filter_row("in_titles").filter_dialog(3, [("sign", 0, 5), ("value", 0, 12)], True).wait(40))
    # The lookup grid worked by mouse, keys and wheel and changed by the program; then the
    # axis grid's customer cell drops down its box, a row is chosen with the mouse, and the
    # box opened again is scrolled, moved in and left with Escape.
    s["plain_lookup_grid_and_box"] = (
        Seed().click(LOOKUP, 60, 40).key("down").key("end").key("home").key("up").wheel(LOOKUP, -120)
        .move(LOOKUP, 60, 120).lookup("titles").lookup("special", 0, 1, 0).wait(40).click(LOOKUP, 60, 30)
        .lookup("search", 0).lookup("search", 1).lookup("key", 9, *byte_num(2)).lookup("list_field", 1)
        .lookup("list_index", ONE).lookup("rows", *byte_num(3)).lookup("auto_fit").lookup("option", 0)
        .drag(LOOKUP, 100, 5, 140, 5).lookup("data_field", 2).lookup("list_field", 4).lookup("source").wait(40)
        .prop("axis", "col", *byte_num(6)).drop_down("axis").wait(40).move(POPUP, 100, 128).click(POPUP, 100, 128)
        .drop_down("axis").wait(40).wheel(POPUP, -120).key("down").key("up").key("esc").wait(40))

    # --- The grid's clipboard, export and import, footers, sort markers, lookup column box,
    # the search panel's options menu, and handlers that take the table away mid-walk.
    s["plain_dbgrid_clipboard"] = (
        Seed().click(DBGRID, 80, 80).clipboard("actions", 0x1F).clipboard("select", 2, 60, 60, 200, 150)
        .clipboard("key", 0).clipboard("key", 4).clipboard("select", 0).clipboard("key", 2).clipboard("text", 1)
        .clipboard("key", 5).clipboard("select", 1).clipboard("key", 6).clipboard("key", 7).wait(40))
    s["plain_dbgrid_export_import"] = (
        Seed().footer("rows", 1).footer("cell", 2, 0, 1).footer("cell", 0, 0, 3).export(0).import_last()
        .export(1, False).import_last(False).export(2).export(3).export(4).export(5).import_last()
        .import_bytes(0, list(b"9\tZed\r\n")).wait(40))
    s["plain_dbgrid_footers_and_sorting"] = (
        Seed().footer("rows", 2).footer("cell", 2, 0, 1).footer("cell", 2, 1, 2 | 0x80).footer("cell", 0, 0, 3)
        .footer("cell", 1, 1, 5).footer("sum_list", 0).wait(40).table("edit").set_field(2, byte_num(9))
        .table("post").footer("virtual", 0).wait(40).sort_marker("option", 0).sort_marker("title_click", 40, 0)
        .wait(40).sort_marker("title_click", 120, 1).sort_marker("option", 1).sort_marker("title_click", 40, 1)
        .sort_marker("marker", 2, 2).wait(40).footer("sum_list", 0).footer("rows", 0).wait(40))
    s["plain_dbgrid_lookup_column_box"] = (
        Seed().lookup_column("add").wait(40).lookup_column("drop").wait(40).move(POPUP, 100, 100)
        .key("down").key("enter").lookup_column("box", 0).lookup_column("drop").wait(40).wheel(POPUP, -120)
        .click(POPUP, 100, 60).wait(40).lookup_column("drop").key("esc").wait(40))
    s["plain_dbgrid_search_options_menu"] = (
        Seed().search_options(0x0F, [0, 2, 0, 4]).wait(40).search_options(0x02, [4]).search_options(0x0F, [])
        .search_options(0x0C, [1, 4]).search_options(0, []).wait(40))
    # Handlers that close or free the table inside a paint, an export, a search and the
    # table's own filter.
    s["plain_dbgrid_take_away"] = (
        Seed().take_away("cell", 5).wait(40).table("open").take_away("cell", 3, free=True).wait(40)
        .table("recreate").take_away("footer", 1).footer("rows", 1).footer("cell", 0, 0, 1).export(0)
        .table("open").take_away("footer", 1, free=True).export(3).table("recreate")
        .take_away("search_text", 4).search("enable").search("text", 1).search("next").table("open")
        .take_away("search_text", 2, free=True).search("next").table("recreate")
        .take_away("filter", 3, free=True).key("down").take_away("filter", 2).search("apply").key("down")
        .take_away("scroll", 2).key("down").key("down").table("open").take_away("none", 1).wait(40))
    # A title click marks a sort: one column, a second with Ctrl, the first again.
    s["plain_dbgrid_title_sort"] = Seed().title_sort(1).wait(40).title_sort(2, ctrl=True).wait(40).title_sort(1).wait(40)
    # Handlers that take the table away at a key, a click and the selection they change, a
    # title click and the sorting it asks for; each step opens or makes the table again.
    s["plain_dbgrid_handlers_keys_and_clicks"] = (
        Seed().click(DBGRID, 80, 80).handler("selection_changed", 1).key("down", SHIFT).table("open")
        .dbgrid("option", "multi_select").handler("selected_rows_item_changed", 1).focus(DBGRID).key("a", CTRL)
        .table("open").handler("col_enter", 1).click(DBGRID, 160, 80).table("open")
        .handler("col_exit", 1, free=True).click(DBGRID, 80, 80).table("recreate")
        .handler("draw_column_cell", 2).focus(DBGRID).key("down").table("open")
        .handler("draw_data_cell", 3, free=True).key("down").table("recreate")
        .handler("adv_draw_data_cell", 2).key("up").table("open")
        .handler("column_cell_params", 2, free=True).export(0).table("recreate")
        .footer("rows", 1).handler("draw_footer_cell", 1).key("down").table("open")
        .handler("title_btn_click", 1).title_sort(0).table("open").handler("sort_marking_changed", 1, free=True)
        .title_sort(2).table("recreate").wait(40))
    # The detail panel's handlers (a panel painted, shown, and hidden as the search filter
    # moves off its record) and the footer sums' (the sums recalculated).
    s["plain_dbgrid_handlers_detail_and_sums"] = (
        Seed().mem_table("detail").handler("check_row_have_detail_panel", 2).click(DBGRID, 80, 80).table("open")
        .handler("row_detail_panel_show", 1, free=True).focus(DBGRID).key("down", CTRL).table("recreate")
        .focus(DBGRID).key("down").key("down", CTRL).handler("row_detail_panel_hide", 1).search("enable")
        .search("text", 1).search("apply").table("open").search("cancel").search("enable").mem_table("detail")
        .footer("rows", 1).footer("cell", 2, 0, 1).footer("sum_list").handler("sum_list_recalc_all", 1, free=True)
        .footer("sum_list").footer("sum_list").table("recreate").handler("sum_list_after_recalc_all", 1)
        .footer("sum_list").footer("sum_list").table("open").wait(40))
    # Grouping over the table that offers the in-memory table, its handlers taking that table
    # away as the groups are built, painted and summed; each step brings the table back and
    # groups by a column of it again.
    grouped = Seed().mem_table("source").footer("rows", 1).footer("cell", 2, 0, 1).footer("sum_list")
    for where, free in [("data_group_get_row_text", False), ("data_group_get_row_params", True),
                        ("level_group_row_text", False), ("level_key_value", True), ("column_group_key_value", False),
                        ("get_row_height", True), ("sum_list_recalc_all", False)]:
        grouped.mem_table("flat").grouping("delete", 0).grouping("add", 1).handler(where, 1, free=free)
        grouped.grouping("active").wait(40).grouping("active")
    grouped.mem_table("flat").grouping("add", 1).grouping("active").handler("sort_marking_changed", 1, free=True)
    s["plain_dbgrid_handlers_grouping"] = grouped.title_sort(1).mem_table("flat").wait(40)
    # The lookup column's box: its handlers taking the grid's table away, or the customers
    # it lists, as it paints; the customers freed while it is dropped down, then a key
    # typed into it. The grid's editor shows before Alt+Down drops its list.
    s["plain_dbgrid_handlers_lookup_box"] = (
        Seed().lookup_column("add").wait(40).handler("box_get_cell_params", 1).focus(DBGRID).key("f2")
        .lookup_column("drop").wait(40).table("open").handler("box_draw_column_cell", 2, free=True).focus(DBGRID)
        .key("f2").lookup_column("drop").wait(40).table("recreate").lookup_column("add")
        .handler("box_get_cell_params", 1, customers=True).focus(DBGRID).key("f2").lookup_column("drop").wait(40)
        .customers("back").lookup_column("add").focus(DBGRID).key("f2").lookup_column("drop").wait(40)
        .customers("free").typed("a").key("down").customers("back").wait(40))
    return s


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "corpus", "gui_monkey"))
    parser.add_argument("--only", nargs="*", help="names (or prefixes) of the seeds to write")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, seed in seeds().items():
        if args.only and not any(name.startswith(o) for o in args.only):
            continue
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(bytes(seed.b))
        print(name, len(seed.b))


if __name__ == "__main__":
    main()
