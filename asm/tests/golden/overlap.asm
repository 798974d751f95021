; The second ORG points into code already placed.
        org     100h
start:  lxi     sp, 0
        jmp     start
        org     104h

        ; the next byte would land on JMP's operand
        nop
