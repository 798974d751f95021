k equ 3
x: db 1,2,'ab'
 dw x+k*2, $, -1
 mvi a, low(y) or 1
 ds k
y: end x
