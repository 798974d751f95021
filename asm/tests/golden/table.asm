; A jump table of DW entries, addressed with HIGH/LOW and label+n.
        org 200h
        mvi  h, HIGH table
        mvi  l, LOW table
        lhld table+2            ; the second entry
        pchl
table:  dw   first, second, third
first:  mvi  a, 1
        ret
second: mvi  a, 2
        ret
third:  mvi  a, 'x'-'a'
        ret
        end
