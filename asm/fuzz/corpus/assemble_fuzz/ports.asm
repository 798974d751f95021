; Port names by EQU, buffers by DS: copies COUNT bytes from the input port.
DATA    EQU     10h
STATUS  EQU     DATA+1
READY   EQU     00000001B
COUNT   EQU     8
        ORG     0800H
        LXI     H, BUFFER
        MVI     B, COUNT
WAIT:   IN      STATUS
        ANI     READY
        JZ      WAIT
        IN      DATA
        MOV     M, A
        INX     H
        DCR     B
        JNZ     WAIT
        STA     LAST
        HLT
BUFFER: DS      COUNT
LAST:   DS      1
TAIL:   DB      0FFh
        END
