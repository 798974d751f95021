org 100h
start: mvi a,5
 dcr a
 jnz start
 db 0c3h
 hlt
