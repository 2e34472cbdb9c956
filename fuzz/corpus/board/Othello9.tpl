/ columns, rows, origin, title text, number, reward kind, template and picture, cell picture /
7 6 442 281 709 10 0
"Template\Cloth0v2.obj"
"Resource\Reward9.pic"
"Resource\BoardCell.pic"
/ cells, row by row: -1 empty, 0 target, 1 to 9 items /
-1 -1 -1 2 2 -1 1
-1 0 -1 2 3 4 -1
2 -1 0 2 -1 -1 -1
-1 0 0 -1 4 -1 4
-1 -1 -1 -1 0 -1 4
4 -1 4 -1 -1 -1 -1
