MORSE CODE TEST
Name: ____________  Date: ________

 1) CALL	A K5QRS
	B G4XYZ
	C DL1ABC
	D VK2JJ

 2) NAME	A HANS
	B PETE
	C ANNA
	D JOSE

 3) WX	A SNOW
	B RAIN
	C FOG
	D SUNNY

  >not a marker
End of test.
