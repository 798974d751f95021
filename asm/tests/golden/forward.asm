; Immediate bytes whose values are defined further down.
        mvi     a, SIZE*2+1     ; forward EQU in a byte
        mvi     b, LOW(END_ - BEGIN)
        cpi     -SIZE
BEGIN:  lxi     sp, STACK+16
        call    CLEAR
        rst     7
CLEAR:  ret
END_:
SIZE    equ     3
STACK:  ds      16
