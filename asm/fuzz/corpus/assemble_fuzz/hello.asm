; Prints a string through port 1, character by character.
        ORG     100h
START:  LXI     H, MSG          ; HL -> the text
NEXT:   MOV     A, M
        CPI     '$'             ; the end mark
        JZ      DONE
        OUT     1
        INX     H
        JMP     NEXT
DONE:   HLT
MSG:    DB      'Привет!', 0Dh, 0Ah, '$'
        END     START
