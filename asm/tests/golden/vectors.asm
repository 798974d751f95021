; Restart vectors at 0, 8 and 38h, the program at 100h: each ORG sets the
; address, the gaps between are left out of NAME.hex.
        org     0
        jmp     start           ; the reset vector
        org     8
        rst     7               ; RST 1 lands here
        ret
        org     38h
        ret                     ; the RST 7 handler
        org     100h
start:  lxi     sp, 1000h
        rst     7
        hlt
        end     start
