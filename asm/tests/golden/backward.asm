; A table placed first, then code that goes back into the gap before it.
        org     110h
table:  db      "Hello$"        ; double quotes, as textbooks write them
        ds      2
        org     100h
start:  lxi     h, table
        mvi     a, "A"
        hlt
        end     start
