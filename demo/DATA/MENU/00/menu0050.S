<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Services à distance : un écran d'information, un suréquipement avant montage, un lien Internet et la configuration du télécodage -->
<arbdiag numfich=menu0050>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=993400>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<par>
<phrase code=993401>
</phrase>
</par>
<ecraninfo>
</ecraninfo>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<surequipement operation="avantmontage" lcdv="0PXRCC">
</surequipement>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<par>
<phrase code=993402>
</phrase>
</par>
</act>
<act poslig=5 poscol=1 destl=6 destc=1>
<inet link="URLVESK">
</inet>
</act>
<act poslig=6 poscol=1 destl=7 destc=1>
<configtelecodageauto>
</configtelecodageauto>
</act>
<result poslig=7 poscol=1>
<par>
<phrase code=993403>
</phrase>
</par>
</result>
</cel>
